#include "runtime/engine/HelpWindow.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn {
namespace {

using test::TempDir;
using test::writeFile;

// Only a regular file is a help file: anything else in an earlier folder is
// passed over as if it were not there.
TEST(LoadHelpFile, OnlyARegularFileCounts) {
  TempDir first;
  TempDir second;
  writeFile(second / "vorned.hlp", "the help\r\n");
  ASSERT_EQ(mkfifo((first / "vorned.hlp").c_str(), 0600), 0);
  EXPECT_EQ(loadHelpFile("vorned.hlp", {first.path(), second.path()}), "the help\n");
  ASSERT_EQ(unlink((first / "vorned.hlp").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", (first / "vorned.hlp").c_str()), 0);
  EXPECT_EQ(loadHelpFile("vorned.hlp", {first.path(), second.path()}), "the help\n");
  EXPECT_EQ(loadHelpFile("/dev/zero", {}), std::nullopt);
  EXPECT_EQ(loadHelpFile("vorned.hlp", {first.path()}), std::nullopt);
}

TEST(LoadHelpFile, ABigFileIsReadUpToItsFirstMegabyte) {
  TempDir dir;
  std::string line(63, 'h');
  line += '\n';
  std::string text;
  while (text.size() < (3u << 19)) text += line;
  writeFile(dir / "big.hlp", text);
  std::optional<Text> help = loadHelpFile("big.hlp", {dir.path()});
  ASSERT_TRUE(help);
  EXPECT_EQ(*help, text.substr(0, 1u << 20));
}

}  // namespace
}  // namespace vorn
