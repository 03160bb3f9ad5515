#include "runtime/host/ReadWholeText.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/TempDir.h"

namespace vorn::host {
namespace {

using test::TempDir;

// The file fails to read after its start was read (its descriptor now a
// directory's): the rest reports the system's reason and the whole file
// counts as unread, never as the start alone.
TEST(WholeTextReader, AReadErrorAfterTheStartFailsTheRest) {
  TempDir dir;
  int fd = ::open(dir.write("t", "one\r\ntwo\r\n").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  WholeTextReader reader(fd);
  std::string text;
  ASSERT_TRUE(reader.readStart(text, 16, 5).ok());
  EXPECT_EQ(text, "one\n");
  EXPECT_FALSE(reader.finished());
  int directory = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  ASSERT_EQ(::dup2(directory, fd), fd);
  ::close(directory);
  Status rest = reader.readRest(text);
  ASSERT_FALSE(rest.ok());
  EXPECT_EQ(rest.errnum(), EISDIR);
  EXPECT_FALSE(reader.finished());
}

}  // namespace
}  // namespace vorn::host
