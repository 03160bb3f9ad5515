#pragma once
// Which file a replacement writes: the name followed through symbolic links
// (in the directories and in the last component) to the real file, which
// may not exist yet (a dangling link names the file to create).
#include <string>
#include <sys/stat.h>

#include "runtime/core/Status.h"

namespace vorn::host {

struct ReplaceTarget {
  std::string path;       // absolute, its last component not a link
  std::string directory;  // absolute, links resolved
  std::string name;       // the last component
  bool exists = false;
  struct stat status {};  // when it exists
};

// Fails when the name cannot denote a file to write: a missing or unreadable
// directory, a directory itself (EISDIR), a loop of links (ELOOP).
Result<ReplaceTarget> resolveReplaceTarget(const std::string& hostPath);

}  // namespace vorn::host
