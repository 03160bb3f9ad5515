#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "runtime/files/FileText.h"
#include "tests/support/InDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn {
namespace {

using test::InDirectory;
using test::TempDir;
using test::writeFile;

std::optional<Text> textOf(const Result<FileText>& read) {
  if (!read.ok()) return std::nullopt;
  return read->text;
}

// The bytes after the Ctrl-Z are counted unless they are only line ends and
// Ctrl-Zs, as old files end.
TEST(ReadFileText, LineEndCarriageReturnsDroppedUpToTheFirstCtrlZ) {
  struct Case {
    std::string bytes;
    std::string text;
    std::uint64_t bytesAfterCtrlZ;
  } cases[] = {
      {"", "", 0},
      {"a\r\nb\r\n", "a\nb\n", 0},
      {"a\rb\r\n\r", "a\rb\n\r", 0},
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
    Result<FileText> read = readFileText("TEXT.TXT");
    ASSERT_TRUE(read.ok()) << c.bytes;
    EXPECT_EQ(read->text, c.text) << c.bytes;
    EXPECT_EQ(read->origin.bytesAfterCtrlZ, c.bytesAfterCtrlZ) << c.bytes;
  }
}

// How the lines end: all in LF, all in CR LF (only the CR of a CR LF goes),
// or mixed (every CR goes, and the text counts as CR LF); a CR elsewhere is
// text. A text without a line end has no form of its own.
TEST(ReadFileText, TheLineEndsOfTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
    std::optional<LineEnds> lineEnds;
  } cases[] = {
      {"LF only", "a\nb\n", "a\nb\n", LineEnds::lf},
      {"CR LF only", "a\r\nb\r\n", "a\nb\n", LineEnds::crlf},
      {"mixed", "a\r\nb\nc\r\n", "a\nb\nc\n", LineEnds::crlf},
      {"mixed, a lone CR", "a\rb\nc\r\n", "ab\nc\n", LineEnds::crlf},
      {"a lone CR in an LF line", "a\rb\nc\n\r", "a\rb\nc\n\r", LineEnds::lf},
      {"a lone CR in a CR LF line", "a\rb\r\n\r\r\n", "a\rb\n\r\n", LineEnds::crlf},
      {"no final line end", "a\nb", "a\nb", LineEnds::lf},
      {"an empty line first", "\nb\r", "\nb\r", LineEnds::lf},
      {"one line", "a\rb", "a\rb", std::nullopt},
      {"empty", "", "", std::nullopt},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(dir / "t", c.bytes);
    Result<FileText> read = readFileText(dir / "t");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->text, c.text);
    EXPECT_EQ(read->origin.lineEnds, c.lineEnds);
  }
}

// Blocks of the reading cut anywhere: the count is the same.
TEST(ReadFileText, BytesAfterACtrlZAcrossBlocks) {
  TempDir dir;
  std::string head(100'000, 'h');
  std::string tail(200'000, '\n');
  tail += "x";
  writeFile(dir / "t", head + "\x1a" + tail);
  Result<FileText> read = readFileText(dir / "t");
  ASSERT_TRUE(read.ok());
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
  Result<FileText> read = readFileText("a.txt");
  ASSERT_TRUE(read.ok());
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
// later one; a file that turns out mixed only in a late block loses the CRs
// of the early ones as well.
TEST(ReadFileText, LargeFilesWhole) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 70'000; ++i) text += "line " + std::to_string(i) + "\n";
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_GT(crlf.size(), 3 * 256 * 1024u);
  writeFile(dir / "big", crlf);
  EXPECT_EQ(textOf(readFileText(dir / "big")), text);
  writeFile(dir / "lf", "\r" + text);
  EXPECT_EQ(textOf(readFileText(dir / "lf")), "\r" + text);
  writeFile(dir / "mixed", "\r" + crlf + "last\n");
  EXPECT_EQ(textOf(readFileText(dir / "mixed")), text + "last\n");
  writeFile(dir / "cut", crlf + "\x1a" + crlf);
  Result<FileText> cut = readFileText(dir / "cut");
  ASSERT_TRUE(cut.ok());
  EXPECT_EQ(cut->text, text);
  EXPECT_EQ(cut->origin.bytesAfterCtrlZ, crlf.size());
  // Room for an editor's first edits is there already.
  EXPECT_GE(cut->text.capacity(), text.size() + readTextRoom);
}

// The start cut after any byte, the rest read onto it: the text, what
// follows the Ctrl-Z and the line ends are those of the file read whole,
// whatever the cut falls on (a CR LF, a UTF-8 character, the Ctrl-Z and what
// follows it). A start never ends inside a character, and is the start of
// the whole text unless the rest shows a mixed file.
TEST(ReadFileTextStart, TheRestReadOntoTheStartGivesTheWholeText) {
  const std::string files[] = {
      "one\r\ntwo\r\n",
      "caf\xC3\xA9 \xE2\x82\xAC\r\n",
      "kept\r\n\x1a" "cut\r\n",
      "kept\x1a\r\n\x1a",
      "one\rtwo\r\nthree\r\r\n",
      "lone\r\rcr\nlf\n",
  };
  TempDir dir;
  for (const std::string& bytes : files) {
    writeFile(dir / "t", bytes);
    Result<FileText> whole = readFileText(dir / "t");
    ASSERT_TRUE(whole.ok());
    for (std::size_t cut = 0; cut <= bytes.size() + 1; ++cut) {
      Result<FileTextStart> start = readFileTextStart(dir / "t", cut);
      ASSERT_TRUE(start.ok()) << bytes << " cut at " << cut;
      std::string shown = start->read.text;
      Text text = std::move(start->read.text);
      FileOrigin origin = start->read.origin;
      EXPECT_EQ(start->rest.pending(), cut <= bytes.size()) << bytes << " cut at " << cut;
      ASSERT_TRUE(start->rest.readOnto(text, origin).ok());
      EXPECT_EQ(text, whole->text) << bytes << " cut at " << cut;
      EXPECT_EQ(text.substr(0, shown.size()), shown) << bytes << " cut at " << cut;
      bool startsCharacter = shown.size() == text.size() || (static_cast<std::uint8_t>(text[shown.size()]) & 0xC0) != 0x80;
      EXPECT_TRUE(startsCharacter) << bytes << " cut at " << cut;
      EXPECT_EQ(origin.bytesAfterCtrlZ, whole->origin.bytesAfterCtrlZ) << bytes << " cut at " << cut;
      EXPECT_EQ(origin.lineEnds, whole->origin.lineEnds) << bytes << " cut at " << cut;
      EXPECT_EQ(origin.file, whole->origin.file);
      EXPECT_FALSE(start->rest.pending());
    }
  }
}

// A long file's start is all that is read at first, in the storage sized
// for the whole text: the rest goes in without moving it.
TEST(ReadFileTextStart, TheStartOfALongFileInStorageForTheWhole) {
  TempDir dir;
  std::string text(3 * startBytes, 'x');
  writeFile(dir / "long", text);
  Result<FileTextStart> start = readFileTextStart(dir / "long");
  ASSERT_TRUE(start.ok());
  EXPECT_EQ(start->read.text.size(), startBytes);
  EXPECT_GE(start->read.text.capacity(), text.size() + readTextRoom);
  const char* storage = start->read.text.data();
  ASSERT_TRUE(start->rest.readOnto(start->read.text, start->read.origin).ok());
  EXPECT_EQ(start->read.text, text);
  EXPECT_EQ(start->read.text.data(), storage);
}

TEST(ReadFileText, FailsAtOnceForAnythingButARegularFile) {
  TempDir dir;
  InDirectory inDir(dir.path());
  ::mkfifo("FIFO", 0600);
  std::filesystem::create_directory("DIR");
  for (const char* name : {"DIR", "FIFO", "/dev/zero", "MISSING", "", "CON", "prn", "com1"})
    EXPECT_FALSE(readFileText(name).ok()) << name;
}

}  // namespace
}  // namespace vorn
