#pragma once
// A new, private file for a replacement's new or old content: created with
// O_EXCL and mode 0600 under a name no other file has, ".<name>.<random>.tmp",
// so that it is hidden from plain listings and tells what it belongs to.
#include <string>

#include "runtime/core/Status.h"

namespace vorn::host {

struct TempFile {
  int fd;            // open for reading and writing
  std::string path;
};

// Fails when no such file can be made in `directory`.
Result<TempFile> createTempFile(const std::string& directory, const std::string& name);

}  // namespace vorn::host
