/*
 * Loops over write, dropping the bytes taken from the front of the view until none remain; the
 * shorter overload supplies a poll-based wait.
 */
#include "runtime/core/WriteAll.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/core/DescriptorWait.h"

namespace vorn {

Status writeAll(int fd, std::string_view bytes) {
  return writeAll(fd, bytes, [](int full) { return waitForDescriptor(full, POLLOUT); });
}

Status writeAll(int fd, std::string_view bytes, const RoomWait& waitForRoom) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // Names EAGAIN outright, since the wait may have changed errno.
      if (!waitForRoom(fd)) return Status::systemError(EAGAIN);
      continue;
    }
    if (n < 0) return Status::systemError(errno);
    // A zero return sets no errno, so EIO stands in.
    if (n == 0) return Status::systemError(EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace vorn
