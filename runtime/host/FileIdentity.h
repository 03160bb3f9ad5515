#pragma once
// Which file a name led to, and how it stood: the same device, inode, size
// and modification time mean that nothing was written to it or put in its
// place since.
#include <cstdint>
#include <string>

#include "runtime/core/Status.h"

namespace vorn::host {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The file open on `fd`.
Result<FileIdentity> identityOf(int fd);
// The regular file at `hostPath` (links followed); anything else, or nothing
// there, is a failure.
Result<FileIdentity> regularFileAt(const std::string& hostPath);

}  // namespace vorn::host
