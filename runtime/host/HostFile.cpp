/*
 * Opens files, devices and standard input, and writes to descriptors whose reader may go away.
 * Opens by path first reject names with an embedded zero byte, then use O_NONBLOCK so that the
 * open itself does not wait. Input descriptors are checked for their kind after opening, and
 * closed again if refused. Reading the start of a file builds on the regular-file open.
 */
#include "runtime/host/HostFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/core/WriteAll.h"
#include "runtime/host/TextReader.h"

namespace vorn::host {

SigpipeIgnored::SigpipeIgnored() {
  // The signal setting belongs to the whole process, so other threads see SIGPIPE ignored too
  // while this object lives. Nested objects must end in reverse order, as scopes do, for the first
  // setting to come back.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &saved_);
}

SigpipeIgnored::~SigpipeIgnored() { ::sigaction(SIGPIPE, &saved_, nullptr); }

Status usablePath(const std::string& hostPath) {
  // c_str() hands the system only the part before the zero byte, so "a", zero, "b" would otherwise
  // open "a".
  if (hostPath.find('\0') == std::string::npos) return {};
  return Status::systemError(EINVAL);
}

namespace {

// Why `fd` gives no text to read: a directory never does, and when
// `regularOnly` nothing but a regular file; ok when it does.
Status unreadableKind(int fd, bool regularOnly) {
  // Asks about the open descriptor rather than the path, so the thing checked is the thing that
  // will be read, even if the name is given to another file meanwhile.
  struct stat st;
  if (::fstat(fd, &st) != 0) return Status::systemError(errno);
  if (S_ISDIR(st.st_mode)) return Status::systemError(EISDIR);
  if (regularOnly && !S_ISREG(st.st_mode)) return Status::failure(notRegularFile);
  return {};
}

}  // namespace

Result<int> openRegularFile(const std::string& hostPath) {
  if (Status usable = usablePath(hostPath); !usable.ok()) return usable;
  // O_NONBLOCK: opening a FIFO without a writer must not wait.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Status::systemError(errno);
  if (Status refused = unreadableKind(fd, true); !refused.ok()) {
    ::close(fd);
    return refused;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

Result<int> openStandardInput() {
  if (standardInputIsTerminal()) return Status::failure("Standard input is a terminal");
  // The caller can close this copy without closing descriptor 0, but both share one read position.
  // With standard input closed, the call fails with EBADF.
  int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return Status::systemError(errno);
  if (Status refused = unreadableKind(fd, false); !refused.ok()) {
    ::close(fd);
    return refused;
  }
  return fd;
}

Result<std::string> readTextFileStart(const std::string& hostPath, std::size_t limit) {
  Result<int> fd = openRegularFile(hostPath);
  if (!fd.ok()) return fd.status();
  std::string bytes;
  Status failed;
  char block[64 * 1024];
  // The limit counts bytes before CRs are dropped: with a limit of 6, "ab", CR, LF, "cd" is read
  // and 5 bytes are returned.
  while (bytes.size() < limit) {
    ssize_t n = ::read(*fd, block, std::min(sizeof block, limit - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    // Noted rather than returned here, so that the descriptor is closed first.
    if (n < 0) failed = Status::systemError(errno);
    if (n <= 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
  }
  ::close(*fd);
  if (!failed.ok()) return failed;
  bytes.resize(dropCarriageReturns(bytes.data(), bytes.size()));
  return bytes;
}

Result<int> openForOutput(const std::string& path, int flags) {
  if (Status usable = usablePath(path); !usable.ok()) return usable;
  // The mode matters only when `flags` includes O_CREAT, and the umask still narrows it.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return Status::systemError(errno);
  return fd;
}

Result<int> openWithoutWaiting(const std::string& path, int flags) {
  // The same open; only the later reads and writes block.
  Result<int> fd = openForOutput(path, flags);
  if (fd.ok()) ::fcntl(*fd, F_SETFL, ::fcntl(*fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::size_t longestNameIn(const std::string& directory) {
  // An empty directory part means the current one. pathconf gives -1 both for a failure and for no
  // fixed limit, and both end in NAME_MAX.
  long longest = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

Status sendAll(int fd, std::string_view bytes) {
  // Stays alive until writeAll has returned, so the former SIGPIPE setting comes back only after
  // the last write.
  SigpipeIgnored guard;
  return writeAll(fd, bytes);
}

}  // namespace vorn::host
