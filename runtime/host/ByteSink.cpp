/*
 * Copies a byte range of an open file into a sink, one memory block of at most 256 KB at a time.
 */
#include "runtime/host/ByteSink.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vorn::host {

Status ByteSink::sendFileBytes(int fd, std::uint64_t offset, std::uint64_t length) {
  std::vector<char> block(static_cast<std::size_t>(std::min<std::uint64_t>(length, 256 * 1024)));
  while (length > 0) {
    ssize_t n = ::pread(fd, block.data(), static_cast<std::size_t>(std::min<std::uint64_t>(length, block.size())),
                        static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // At end of file pread returns 0 and leaves errno alone, so EIO is reported in its place.
    if (n <= 0) return Status::systemError(n < 0 ? errno : EIO);  // the file is shorter than it was
    if (Status sent = send(std::string_view(block.data(), static_cast<std::size_t>(n))); !sent.ok()) return sent;
    offset += static_cast<std::uint64_t>(n);
    length -= static_cast<std::uint64_t>(n);
  }
  return {};
}

}  // namespace vorn::host
