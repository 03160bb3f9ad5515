#pragma once
// Plain descriptor work every binding shares: opening a file for reading
// (regular files only), opening a device or FIFO without waiting, and
// writing to something that may be a pipe or a socket.
#include <signal.h>

#include <string>
#include <string_view>

#include "runtime/core/Status.h"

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

// The reason given for a FIFO or a device where a file is wanted.
inline constexpr const char* notRegularFile = "Not a regular file";

// A descriptor for reading the regular file at `hostPath`. Directories,
// FIFOs and devices are refused without blocking.
Result<int> openRegularFile(const std::string& hostPath);

// Whether standard input is a terminal.
bool standardInputIsTerminal();

// A descriptor of its own for reading standard input (a pipe, a FIFO or a
// file). A terminal is refused, its keys being the keyboard's, and so are a
// directory and a closed standard input.
Result<int> openStandardInput();

// At most the first `limit` bytes of the regular file at `hostPath`, opened
// as openRegularFile does, every CR among them dropped.
Result<std::string> readTextFileStart(const std::string& hostPath, std::size_t limit);

// writeAll with SIGPIPE ignored for its duration: a reader that went away is
// a refused write (EPIPE), never the end of the program.
Status sendAll(int fd, std::string_view bytes);

// Opens without waiting (a serial port without carrier, a FIFO without a
// reader would block the open for ever), then makes the descriptor blocking
// again for the reads and writes.
Result<int> openWithoutWaiting(const std::string& path, int flags);

// openWithoutWaiting for output to a device, FIFO or file that stays
// non-blocking: a device that takes nothing for now is waited for in
// writeAll, where a signal or a key ends the wait.
Result<int> openForOutput(const std::string& path, int flags);

// The longest name, in bytes, the system takes for an entry of `directory`
// (NAME_MAX when it does not say).
std::size_t longestNameIn(const std::string& directory);

// Fails for a path the system would read differently (an embedded zero byte
// would cut it short).
Status usablePath(const std::string& hostPath);

}  // namespace vorn::host
