#include "runtime/host/HostFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn::host {

SigpipeIgnored::SigpipeIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &saved_);
}

SigpipeIgnored::~SigpipeIgnored() { ::sigaction(SIGPIPE, &saved_, nullptr); }

std::string systemError(int errnum) { return std::strerror(errnum); }

bool usablePath(const std::string& hostPath, std::string& error) {
  if (hostPath.find('\0') == std::string::npos) return true;
  error = systemError(EINVAL);
  return false;
}

int openRegularFile(const std::string& hostPath, std::string& error) {
  if (!usablePath(hostPath, error)) return -1;
  // O_NONBLOCK: opening a FIFO without a writer must not wait.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = systemError(errno);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error = systemError(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = systemError(EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    error = "Not a regular file";
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  ::close(fd);
  return -1;
}

int openWithoutWaiting(const std::string& path, int flags, std::string& error) {
  if (!usablePath(path, error)) return -1;
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = systemError(errno);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool writeAll(int fd, const char* data, std::size_t size, std::string& error) {
  SigpipeIgnored guard;
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = systemError(errno);
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace vorn::host
