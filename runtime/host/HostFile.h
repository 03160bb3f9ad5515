#pragma once
// Plain descriptor work every binding shares: opening a file for reading
// (regular files only), writing all of a buffer, and the system's words for
// an error number.
#include <signal.h>

#include <cstddef>
#include <string>

namespace vorn::host {

// SIGPIPE ignored for the scope of a write, the program's own setting back
// afterwards: a write to a closed pipe or socket then fails with EPIPE.
class SigpipeIgnored {
 public:
  SigpipeIgnored();
  ~SigpipeIgnored();
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

// A descriptor for reading the regular file at `hostPath`, or -1 with `error`
// set. Directories, FIFOs and devices are refused without blocking.
int openRegularFile(const std::string& hostPath, std::string& error);

// Writes every byte, retrying after interruptions and short writes. A reader
// that went away is a refused write (EPIPE), never the end of the program.
bool writeAll(int fd, const char* data, std::size_t size, std::string& error);

// Opens without waiting (a serial port without carrier, a FIFO without a
// reader would block the open for ever), then makes the descriptor blocking
// again for the reads and writes. -1 with `error` set on failure.
int openWithoutWaiting(const std::string& path, int flags, std::string& error);

// The system's words for `errnum` (strerror).
std::string systemError(int errnum);

// False, with `error` set, for a path the system would read differently
// (an embedded zero byte would cut it short).
bool usablePath(const std::string& hostPath, std::string& error);

}  // namespace vorn::host
