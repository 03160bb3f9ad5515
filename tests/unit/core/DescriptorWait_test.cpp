/*
 * Exercises writes to a full pipe that have to wait for room while a second pipe can wake them.
 * The fixture fills the data pipe up front, so a write in a test finds no room. Each test
 * registers the wake pipe with a callback, then checks how the wait ends: with room made, with an
 * exception, or at once because waits are over.
 */
#include "runtime/core/DescriptorWait.h"

#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "runtime/core/WriteAll.h"

namespace vorn {
namespace {

// A pipe whose writing end is full and non-blocking, and a second pipe that
// stands for the signal self-pipe.
class FullPipe : public testing::Test {
 protected:
  FullPipe() {
    if (::pipe2(data, O_NONBLOCK | O_CLOEXEC) != 0 || ::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    std::string block(65536, 'x');
    // Large writes to a non-blocking pipe may be partial, so the loop goes on until write returns
    // -1 for lack of room.
    while (::write(data[1], block.data(), block.size()) > 0) {
    }
  }
  ~FullPipe() override {
    for (int fd : {data[0], data[1], wake[0], wake[1]}) ::close(fd);
  }
  void drainData() {
    char buffer[65536];
    while (::read(data[0], buffer, sizeof buffer) > 0) {
    }
  }
  void signalArrives() { ASSERT_EQ(::write(wake[1], "s", 1), 1); }

  int data[2];
  int wake[2];
};

// The wake-up runs while the write waits; here it makes the room itself.
TEST_F(FullPipe, AWakeUpRunsWhileTheWriteWaits) {
  int wakes = 0;
  WakeupScope scope({{wake[0]}, [&] {
                       char c;
                       // The wake pipe is emptied first; a byte left in it would keep the
                       // descriptor readable and could wake the wait again, spoiling the count of
                       // one.
                       while (::read(wake[0], &c, 1) > 0) {
                       }
                       ++wakes;
                       drainData();
                     }});
  signalArrives();
  EXPECT_TRUE(writeAll(data[1], "more").ok());
  EXPECT_EQ(wakes, 1);
}

TEST_F(FullPipe, AWakeUpThatStopsTheProgramEndsTheWait) {
  WakeupScope scope({{wake[0]}, [] { throw std::runtime_error("stopped"); }});
  signalArrives();
  EXPECT_THROW((void)writeAll(data[1], "more"), std::runtime_error);
}

TEST_F(FullPipe, OnceTheProgramEndsAFullDescriptorIsNotWaitedFor) {
  WakeupScope scope({{wake[0]}, [] {}});
  endWaits();
  Status sent = writeAll(data[1], "more");
  EXPECT_FALSE(sent.ok());
  // The error is the one the refused write itself gave, as no wait followed it.
  EXPECT_EQ(sent.errnum(), EAGAIN);
  EXPECT_FALSE(waitForDescriptor(data[1], POLLOUT));
}

}  // namespace
}  // namespace vorn
