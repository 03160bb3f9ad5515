#pragma once
// Writing a whole buffer to a descriptor: short writes are continued,
// interruptions retried, and a non-blocking descriptor that is full is
// waited for, so that a failure is always a real one. Nothing to write
// succeeds at once without a call; a descriptor that takes nothing of a
// non-empty buffer fails (EIO) rather than being asked for ever.
#include <string_view>

#include "runtime/core/Status.h"

namespace vorn {

Status writeAll(int fd, std::string_view bytes);

}  // namespace vorn
