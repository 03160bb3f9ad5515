#include "runtime/core/WriteAll.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

namespace vorn {
namespace {

TEST(WriteAll, NothingToWriteSucceedsWithoutAWrite) {
  EXPECT_TRUE(writeAll(-1, "").ok());  // the descriptor is never asked
}

TEST(WriteAll, ARefusalGivesTheSystemsReason) {
  Status refused = writeAll(-1, "x");
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.errnum(), EBADF);
  EXPECT_EQ(refused.reason(), "Bad file descriptor");
}

// Far more than a pipe holds, to a non-blocking end: a full pipe is waited
// for, and every byte arrives in order.
TEST(WriteAll, AFullNonBlockingPipeIsWaitedFor) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  std::string sent(1 << 20, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7);
  std::string received;
  std::thread reader([&] {
    char block[4096];
    for (ssize_t n; (n = ::read(ends[0], block, sizeof block)) > 0;) received.append(block, static_cast<std::size_t>(n));
  });
  EXPECT_TRUE(writeAll(ends[1], sent).ok());
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace vorn
