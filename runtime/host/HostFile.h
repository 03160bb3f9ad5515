#pragma once
// Plain descriptor work every binding shares: opening a file for reading
// (regular files only), opening a device or FIFO without waiting, and
// writing all of a buffer to something that may be a pipe.
#include <string>
#include <string_view>

#include "runtime/core/Status.h"

namespace vorn::host {

// The reason given for a FIFO or a device where a file is wanted.
inline constexpr const char* notRegularFile = "Not a regular file";

// A descriptor for reading the regular file at `hostPath`. Directories,
// FIFOs and devices are refused without blocking.
Result<int> openRegularFile(const std::string& hostPath);

// writeAll with SIGPIPE ignored for its duration: a reader that went away is
// a refused write (EPIPE), never the end of the program.
Status sendAll(int fd, std::string_view bytes);

// Opens without waiting (a serial port without carrier, a FIFO without a
// reader would block the open for ever), then makes the descriptor blocking
// again for the reads and writes.
Result<int> openWithoutWaiting(const std::string& path, int flags);

// Fails for a path the system would read differently (an embedded zero byte
// would cut it short).
Status usablePath(const std::string& hostPath);

}  // namespace vorn::host
