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

TEST(ReadFileText, LargeFilesWhole) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 20'000; ++i) text += "line " + std::to_string(i) + "\n";
  ASSERT_GT(text.size(), 65'373u * 2);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  writeFile(dir / "big", crlf);
  EXPECT_EQ(readFileText(dir / "big"), text);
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
