#include "runtime/host/HostFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/core/WriteAll.h"

namespace vorn::host {

SigpipeIgnored::SigpipeIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &saved_);
}

SigpipeIgnored::~SigpipeIgnored() { ::sigaction(SIGPIPE, &saved_, nullptr); }

Status usablePath(const std::string& hostPath) {
  if (hostPath.find('\0') == std::string::npos) return {};
  return Status::systemError(EINVAL);
}

Result<int> openRegularFile(const std::string& hostPath) {
  if (Status usable = usablePath(hostPath); !usable.ok()) return usable;
  // O_NONBLOCK: opening a FIFO without a writer must not wait.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Status::systemError(errno);
  struct stat st;
  Status refused;
  if (::fstat(fd, &st) != 0) {
    refused = Status::systemError(errno);
  } else if (S_ISDIR(st.st_mode)) {
    refused = Status::systemError(EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    refused = Status::failure(notRegularFile);
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  ::close(fd);
  return refused;
}

Result<int> openWithoutWaiting(const std::string& path, int flags) {
  if (Status usable = usablePath(path); !usable.ok()) return usable;
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return Status::systemError(errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

Status sendAll(int fd, std::string_view bytes) {
  SigpipeIgnored guard;
  return writeAll(fd, bytes);
}

}  // namespace vorn::host
