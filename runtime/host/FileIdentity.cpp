/*
 * Takes a file's identity from its stat data, either through an open descriptor or by name.
 */
#include "runtime/host/FileIdentity.h"

#include <sys/stat.h>

#include <cerrno>

#include "runtime/host/HostFile.h"

namespace vorn::host {

namespace {

FileIdentity identityFrom(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace

Result<FileIdentity> identityOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return Status::systemError(errno);
  return identityFrom(st);
}

Result<FileIdentity> regularFileAt(const std::string& hostPath) {
  // Must precede stat, which would read the name only up to an embedded zero byte.
  if (Status usable = usablePath(hostPath); !usable.ok()) return usable;
  struct stat st;
  // Nothing is opened here, so a FIFO at this path cannot make the call wait.
  if (::stat(hostPath.c_str(), &st) != 0) return Status::systemError(errno);
  if (!S_ISREG(st.st_mode)) return Status::failure(notRegularFile);
  return identityFrom(st);
}

}  // namespace vorn::host
