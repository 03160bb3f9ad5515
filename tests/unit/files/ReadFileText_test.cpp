#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "runtime/files/SymbolicFiles.h"
#include "tests/support/InDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn {
namespace {

using test::InDirectory;
using test::TempDir;
using test::writeFile;

TEST(ReadFileText, CarriageReturnsDroppedUpToTheFirstCtrlZ) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb\n\r", "ab\n"},
      {"kept\x1a" "dropped\r\n", "kept"},
      {"\x1a", ""},
      {std::string("a\0b\r\n", 5), std::string("a\0b\n", 4)},
  };
  TempDir dir;
  InDirectory inDir(dir.path());
  for (const Case& c : cases) {
    writeFile(dir / "Text.txt", c.bytes);
    EXPECT_EQ(readFileText("TEXT.TXT"), c.text) << c.bytes;
  }
}

// Read in several blocks: line ends split between blocks, the Ctrl-Z in a
// later one.
TEST(ReadFileText, LargeFilesWhole) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 70'000; ++i) text += "line " + std::to_string(i) + "\n";
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_GT(crlf.size(), 3 * 256 * 1024u);
  writeFile(dir / "big", crlf);
  EXPECT_EQ(readFileText(dir / "big"), text);
  writeFile(dir / "cut", crlf + "\x1a" + crlf);
  std::optional<Text> cut = readFileText(dir / "cut");
  EXPECT_EQ(cut, text);
  // Room for an editor's first edits is there already.
  EXPECT_GE(cut->capacity(), text.size() + readTextRoom);
}

TEST(ReadFileText, FailsAtOnceForAnythingButARegularFile) {
  TempDir dir;
  InDirectory inDir(dir.path());
  ::mkfifo("FIFO", 0600);
  std::filesystem::create_directory("DIR");
  for (const char* name : {"DIR", "FIFO", "/dev/zero", "MISSING", "", "CON", "prn", "com1"})
    EXPECT_EQ(readFileText(name), std::nullopt) << name;
}

}  // namespace
}  // namespace vorn
