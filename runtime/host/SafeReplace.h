#pragma once
// Writing a file so that its old content survives every failure. The name is
// followed through symbolic links to the real file. Normally the new content
// goes to a new file beside it that takes the old one's permission bits (and
// owner and extended attributes where the process may), is fsync'd and
// renamed over it, and the directory is fsync'd. Where a rename would change
// what the name is (several hard links, a directory we may not write in, an
// owner we cannot restore) the file is written in place, but only from a
// synced file of the new content, with a synced copy of the old content
// beside it, both kept until the file is synced; on failure the old content
// is put back. A replacement that fails or is abandoned (by abandon() or the
// destructor) leaves the old file byte for byte as it was and no temporary
// file; after a failure every later call fails with the first reason. What a
// kill leaves (SafeReplaceTempFile names it) the next start sorts out
// (SaveLeftovers).
// A file we may not write is refused, as a plain open would refuse it, and
// so is a name that is not a regular file (a directory, a device, a pipe).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/Status.h"
#include "runtime/host/SafeReplaceTarget.h"

namespace vorn::host {

// Whether a replacement of `target` (an existing file) writes over the
// file's own bytes rather than renaming a new file over it.
bool writesInPlace(const ReplaceTarget& target);

class SafeReplace {
 public:
  // Fails when the file cannot be created or replaced.
  static Result<std::unique_ptr<SafeReplace>> begin(const std::string& hostPath);
  virtual ~SafeReplace() = default;

  virtual Status write(std::string_view bytes) = 0;
  // Bytes [offset, offset + length) of the file open on `fd`, copied by the
  // kernel where it can.
  virtual Status copyFrom(int fd, std::uint64_t offset, std::uint64_t length) = 0;
  virtual Status commit() = 0;
  virtual void abandon() = 0;
};

}  // namespace vorn::host
