/*
 * Checks that writePrivateTextFile creates a file only its owner can read or write, converts line
 * ends, and fails with EEXIST when the name is taken.
 */
#include "runtime/host/PrivateFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn::host {
namespace {

using test::readFile;
using test::TempDir;

// Looks at the name itself, not at a link's target, and keeps only permission and special bits. A
// missing file gives 0, which fails the comparison.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(PrivateFile, NewFileIsOwnerOnlyAndNeverReplacesOrFollows) {
  TempDir dir;
  ASSERT_TRUE(writePrivateTextFile(dir / "new", "text\n", LineEnds::crlf).ok());
  EXPECT_EQ(readFile(dir / "new"), "text\r\n");
  EXPECT_EQ(modeOf(dir / "new"), 0600u);

  // The refusal must also leave the first content as it was.
  Status again = writePrivateTextFile(dir / "new", "other", LineEnds::crlf);
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(again.errnum(), EEXIST);
  EXPECT_EQ(readFile(dir / "new"), "text\r\n");

  // A link, even a dangling one, is a taken name: its target is not created.
  ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
  EXPECT_EQ(writePrivateTextFile(dir / "link", "other", LineEnds::crlf).errnum(), EEXIST);
  EXPECT_FALSE(std::filesystem::exists(dir / "target"));
}

}  // namespace
}  // namespace vorn::host
