#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/files/FileText.h"
#include "tests/support/InDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn {
namespace {

using test::InDirectory;
using test::TempDir;
using test::writeFile;

std::optional<Text> textOf(const std::optional<FileText>& read) {
  if (!read) return std::nullopt;
  return read->text;
}

// The bytes after the Ctrl-Z are counted unless they are only line ends and
// Ctrl-Zs, as old files end.
TEST(ReadFileText, CarriageReturnsDroppedUpToTheFirstCtrlZ) {
  struct Case {
    std::string bytes;
    std::string text;
    std::uint64_t bytesAfterCtrlZ;
  } cases[] = {
      {"", "", 0},
      {"a\r\nb\r\n", "a\nb\n", 0},
      {"a\rb\n\r", "ab\n", 0},
      {"kept\x1a" "dropped\r\n", "kept", 9},
      {"\x1a", "", 0},
      {"last\r\n\x1a\r\n", "last\n", 0},
      {"padded\x1a\x1a\x1a", "padded", 0},
      {"two\x1a\x1a" "more", "two", 5},
      {std::string("a\0b\r\n", 5), std::string("a\0b\n", 4), 0},
  };
  TempDir dir;
  InDirectory inDir(dir.path());
  for (const Case& c : cases) {
    writeFile(dir / "Text.txt", c.bytes);
    std::optional<FileText> read = readFileText("TEXT.TXT");
    ASSERT_TRUE(read) << c.bytes;
    EXPECT_EQ(read->text, c.text) << c.bytes;
    EXPECT_EQ(read->origin.bytesAfterCtrlZ, c.bytesAfterCtrlZ) << c.bytes;
  }
}

// Blocks of the reading cut anywhere: the count is the same.
TEST(ReadFileText, BytesAfterACtrlZAcrossBlocks) {
  TempDir dir;
  std::string head(100'000, 'h');
  std::string tail(200'000, '\n');
  tail += "x";
  writeFile(dir / "t", head + "\x1a" + tail);
  std::optional<FileText> read = readFileText(dir / "t");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, head);
  EXPECT_EQ(read->origin.bytesAfterCtrlZ, tail.size());
}

// A save under the name asks when the file is no longer the one read, when a
// file is there that the text was not read from, and when the file went on
// after the text's Ctrl-Z.
TEST(ReadFileText, WhatReplacingTheFileWouldLose) {
  TempDir dir;
  InDirectory inDir(dir.path());
  writeFile("A.TXT", "a\r\n");
  std::optional<FileText> read = readFileText("a.txt");
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->origin.file);
  EXPECT_EQ(replaceRisk("a.txt", read->origin), ReplaceRisk::none);
  EXPECT_EQ(replaceRisk("a.txt", FileOrigin{}), ReplaceRisk::unread);
  EXPECT_EQ(replaceRisk("missing.txt", FileOrigin{}), ReplaceRisk::none);
  EXPECT_EQ(replaceRisk("prn", FileOrigin{}), ReplaceRisk::none);
  std::filesystem::create_directory("DIR");
  EXPECT_EQ(replaceRisk("dir", FileOrigin{}), ReplaceRisk::none);
  FileOrigin cut = read->origin;
  cut.bytesAfterCtrlZ = 3;
  EXPECT_EQ(replaceRisk("a.txt", cut), ReplaceRisk::cutAtCtrlZ);
  writeFile("A.TXT", "a longer one\r\n");
  EXPECT_EQ(replaceRisk("a.txt", read->origin), ReplaceRisk::changed);
  EXPECT_EQ(replaceRisk("a.txt", originNow("a.txt")), ReplaceRisk::none);
  // Replaced by another file of the same size and time: another inode.
  FileOrigin before = originNow("a.txt");
  writeFile("NEW", "a longer one\r\n");
  ASSERT_EQ(::rename("NEW", "A.TXT"), 0);
  EXPECT_NE(originNow("a.txt").file->inode, before.file->inode);
  EXPECT_EQ(replaceRisk("a.txt", before), ReplaceRisk::changed);
  // Gone since: nothing of it to lose.
  ASSERT_EQ(::unlink("A.TXT"), 0);
  EXPECT_EQ(replaceRisk("a.txt", before), ReplaceRisk::none);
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
  EXPECT_EQ(textOf(readFileText(dir / "big")), text);
  writeFile(dir / "cut", crlf + "\x1a" + crlf);
  std::optional<FileText> cut = readFileText(dir / "cut");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->text, text);
  EXPECT_EQ(cut->origin.bytesAfterCtrlZ, crlf.size());
  // Room for an editor's first edits is there already.
  EXPECT_GE(cut->text.capacity(), text.size() + readTextRoom);
}

TEST(ReadFileText, FailsAtOnceForAnythingButARegularFile) {
  TempDir dir;
  InDirectory inDir(dir.path());
  ::mkfifo("FIFO", 0600);
  std::filesystem::create_directory("DIR");
  for (const char* name : {"DIR", "FIFO", "/dev/zero", "MISSING", "", "CON", "prn", "com1"})
    EXPECT_FALSE(readFileText(name)) << name;
}

}  // namespace
}  // namespace vorn
