#pragma once
// Waiting for a descriptor that is not ready: a pipe or FIFO that is full, a
// slow printer or serial line, a connection that has not answered. No
// such wait may hold a program where a signal or a key cannot reach it, so
// while a program runs the frame installs a wake-up: the descriptors that
// become readable when a signal or a key comes (the signal self-pipe, the
// terminal) and what is done then (the keyboard is polled: a break, a
// signal or the end of the input stops the program there by throwing
// ProgramStop; other keys are kept for later). Once the program is ending,
// waits give up at once, so that a device that takes nothing cannot hold up
// the end: what it did not take is dropped.
//
// A binding that waits for a descriptor of its own uses waitForDescriptor,
// directly or through writeAll on a non-blocking descriptor:
//
//   while (!done) {
//     if (!waitForDescriptor(socket, POLLIN)) return Status::systemError(EAGAIN);
//     ... read what came ...
//   }
#include <functional>
#include <vector>

namespace vorn {

struct Wakeup {
  std::vector<int> descriptors;  // readable when a signal or a key came
  std::function<void()> onWake;  // takes what came; may throw ProgramStop
};

// Waits until `fd` is ready for `events` (POLLIN, POLLOUT), or reports an
// error or a hang-up that the next read or write will tell. A signal or key
// in between runs the wake-up, and the wait goes on unless it threw. False
// when the wait was given up because the program is ending. Without a
// wake-up (tests of one layer) only the descriptor is waited for.
bool waitForDescriptor(int fd, short events);

// The frame's: installs `wakeup` for the life of the program; from
// endWaits() (the program is ending) on, every wait gives up at once until
// the scope is left.
class WakeupScope {
 public:
  explicit WakeupScope(Wakeup wakeup);
  ~WakeupScope();
  WakeupScope(const WakeupScope&) = delete;
  WakeupScope& operator=(const WakeupScope&) = delete;
};
void endWaits();
// True once endWaits was called: the program is ending.
bool waitsEnded();

}  // namespace vorn
