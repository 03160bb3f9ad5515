#include "runtime/core/DescriptorWait.h"

#include <poll.h>

#include <cerrno>

namespace vorn {

namespace {

Wakeup installed;
bool ended = false;

}  // namespace

bool waitForDescriptor(int fd, short events) {
  while (!ended) {
    std::vector<pollfd> fds{{fd, events, 0}};
    for (int wakeFd : installed.descriptors) fds.push_back({wakeFd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return true;  // the write or read itself will say what is wrong
    }
    bool woken = false;
    for (std::size_t i = 1; i < fds.size(); ++i) woken = woken || fds[i].revents != 0;
    // A signal or a key first: a device that always has a little room must
    // not keep a break from being seen.
    if (woken && installed.onWake) installed.onWake();
    if (fds[0].revents != 0) return !ended;
  }
  return false;
}

WakeupScope::WakeupScope(Wakeup wakeup) {
  installed = std::move(wakeup);
  ended = false;
}

WakeupScope::~WakeupScope() {
  installed = {};
  ended = false;
}

void endWaits() { ended = true; }

bool waitsEnded() { return ended; }

}  // namespace vorn
