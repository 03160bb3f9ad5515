#pragma once
// Writing a whole buffer to a descriptor: short writes are continued,
// interruptions retried, and a non-blocking descriptor that is full is
// waited for, so that a failure is always a real one. The wait is
// waitForDescriptor's (a signal or a key reaches it) unless the caller gives
// its own; a wait given up fails the write with EAGAIN. Nothing to write
// succeeds at once without a call; a descriptor that takes nothing of a
// non-empty buffer fails (EIO) rather than being asked for ever.
#include <functional>
#include <string_view>

#include "runtime/core/Status.h"

namespace vorn {

// Waits until `fd` takes more; false gives the write up.
using RoomWait = std::function<bool(int fd)>;

Status writeAll(int fd, std::string_view bytes);
Status writeAll(int fd, std::string_view bytes, const RoomWait& waitForRoom);

}  // namespace vorn
