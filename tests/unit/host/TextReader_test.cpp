/*
 * Feeds small files through the reader with block sizes from one byte up, so that line ends, CRs
 * and zero bytes fall on block borders as well as inside them. The pieces are joined back into
 * lines and compared with the text less its CRs. An end of data without a line feed still ends the
 * last line. Read errors and files that are not regular are checked by the reason they give.
 */
#include "runtime/host/TextReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn::host {
namespace {

using test::TempDir;
using test::writeFile;

// One result of readLinePiece. In failure messages "$" marks a piece that ends its line and "+"
// one whose line goes on.
struct Piece {
  std::string text;
  bool lineEnds;
  bool operator==(const Piece&) const = default;
  friend void PrintTo(const Piece& p, std::ostream* os) { *os << '"' << p.text << '"' << (p.lineEnds ? "$" : "+"); }
};

// Rewrites the same file at each call, so a reader from an earlier call must not be read any
// further.
std::unique_ptr<TextReader> readerOf(const TempDir& dir, const std::string& bytes, std::size_t block) {
  writeFile(dir / "in", bytes);
  return std::make_unique<TextReader>(::open((dir / "in").c_str(), O_RDONLY), block);
}

std::vector<Piece> allPieces(TextReader& reader) {
  std::vector<Piece> pieces;
  // The same piece is passed in each time, so text left from the previous one would show up in the
  // result.
  Piece p;
  while (reader.readLinePiece(p.text, p.lineEnds)) pieces.push_back(p);
  return pieces;
}

// Whole lines from the pieces (checking that only a line's last piece ends it).
std::vector<std::string> allLines(TextReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  for (const Piece& p : allPieces(reader)) {
    line += p.text;
    // Hands the line over and leaves it empty for the next one.
    if (p.lineEnds) lines.push_back(std::exchange(line, {}));
  }
  EXPECT_EQ(line, "") << "a line without its last piece";
  return lines;
}

TEST(TextReader, LinesAtEveryBlockSize) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\r\nbc\r\n", {"a", "bc"}},
      {"a\nbc\n", {"a", "bc"}},
      {"a\rb\r\r\n\r", {"ab"}},               // every CR dropped, wherever it is
      {"last", {"last"}},
      {"\n\nx", {"", "", "x"}},
      {"one\n\x1a\n\x1a", {"one", "\x1a", "\x1a"}},  // Ctrl-Z is an ordinary byte
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"abcdefghij\nk", {"abcdefghij", "k"}},
  };
  TempDir dir;
  // The small sizes split CR from LF: at 2, "a\r\nbc\r\n" is read as a CR, LF b, c CR and LF, and
  // must still give "a" and "bc".
  for (std::size_t block : {1, 2, 3, 4, 7, 64 * 1024}) {
    for (const Case& c : cases) {
      auto reader = readerOf(dir, c.bytes, block);
      EXPECT_EQ(allLines(*reader), c.lines) << "block " << block << ": " << c.bytes;
      EXPECT_TRUE(reader->atEnd());
    }
  }
}

TEST(TextReader, LongLinesComeInPiecesOfTheBlock) {
  TempDir dir;
  auto reader = readerOf(dir, "abcdefghij\nk", 4);
  // The ten letters come as 4, 4 and 2, and only the last of these ends the line; "k" ends its
  // line because the data does.
  std::vector<Piece> expected{{"abcd", false}, {"efgh", false}, {"ij", true}, {"k", true}};
  EXPECT_EQ(allPieces(*reader), expected);

  // A last line that fills its block exactly still gets a piece that ends it.
  reader = readerOf(dir, "abcd", 2);
  expected = {{"ab", false}, {"cd", false}, {"", true}};
  EXPECT_EQ(allPieces(*reader), expected);
}

// A view is the piece readLinePiece copies, bytes 0 included (the quick scan
// for a line end stops at them) and told of; nothing left in the block from
// earlier lines is taken for a line.
TEST(TextReader, ViewsKeepBytesZero) {
  using namespace std::string_literals;
  // In the second file a block of 5 first holds "abcd" and LF, then gets just "xy". A buffer used
  // again would read "xycd" and LF, and that old line feed must not count.
  const std::string files[] = {"\0a\n"s + "ab\0c\0\r\n"s + "abcdef\0\n"s + "\0"s + "\n\nxyz\0"s, "abcd\nxy"};
  TempDir dir;
  for (const std::string& bytes : files) {
    for (std::size_t block : {1, 2, 3, 5, 64 * 1024}) {
      std::string lines;
      writeFile(dir / "in", bytes);
      TextReader reader(::open((dir / "in").c_str(), O_RDONLY), block);
      LineView view;
      while (reader.readLineView(view)) {
        // The flag speaks for this piece alone, not for the whole line.
        EXPECT_EQ(view.zero, view.text.find('\0') != std::string_view::npos);
        lines += std::string(view.text) + (view.lineEnds ? "\n" : "");
      }
      std::string expected = bytes;
      std::erase(expected, '\r');
      // The last line is reported as ended even where the file has no line feed after it.
      if (expected.back() != '\n') expected += '\n';
      EXPECT_EQ(lines, expected) << "block " << block;
    }
  }
}

TEST(TextReader, AtEndAndReadChar) {
  TempDir dir;
  EXPECT_TRUE(readerOf(dir, "", 4)->atEnd());
  // CRs are dropped, so a file of nothing else has no character left to give.
  EXPECT_TRUE(readerOf(dir, "\r\r", 4)->atEnd());

  auto reader = readerOf(dir, "a\r\nb", 2);
  std::string read;
  // Asking for the end may read ahead but takes nothing: "a" still comes first afterwards.
  EXPECT_FALSE(reader->atEnd());
  while (std::optional<char> c = reader->readChar()) read += *c;
  EXPECT_EQ(read, "a\nb");
  EXPECT_TRUE(reader->atEnd());
}

TEST(TextReader, ReadErrorEndsTheDataWithItsReason) {
  TempDir dir;
  // Opening a directory for reading works and only the read fails, which makes it a simple source
  // of a read error.
  TextReader reader(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
  std::string piece;
  bool lineEnds;
  EXPECT_FALSE(reader.readLinePiece(piece, lineEnds));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.status().reason(), "Is a directory");
}

TEST(TextReader, OnlyRegularFilesOpen) {
  TempDir dir;
  ::mkfifo((dir / "fifo").c_str(), 0600);  // no writer: must not wait
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {dir.path(), "Is a directory"},
      {dir / "fifo", "Not a regular file"},
      {"/dev/zero", "Not a regular file"},
      {dir / "missing", "No such file or directory"},
      {std::string("in\0x", 4), "Invalid argument"},
  };
  for (const Case& c : cases) {
    // A name with a byte 0 must be refused whole; as a C string it would end there and name the
    // file "in".
    auto reader = TextReader::openFile(c.path);
    EXPECT_FALSE(reader.ok()) << c.path;
    EXPECT_EQ(reader.reason(), c.error) << c.path;
  }
  writeFile(dir / "in", "x");
  EXPECT_TRUE(TextReader::openFile(dir / "in").ok());
}

}  // namespace
}  // namespace vorn::host
