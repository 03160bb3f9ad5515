// The piece table against a plain string: every edit, undo and redo on a
// text held as pieces over a file gives the bytes the same edits give in
// memory. Blocks of a few bytes and a cache of two make every edit, line
// question and read cross block, piece and cache boundaries.
#include "runtime/engine/PieceTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "runtime/engine/EditorView.h"
#include "runtime/engine/TextBuffer.h"
#include "runtime/engine/TextModel.h"
#include "runtime/host/FileTextSource.h"
#include "tests/support/TempDir.h"

namespace vorn {
namespace {

// What the file's text is: the CR of each CR LF dropped, up to the first Ctrl-Z.
std::string textOf(std::string file) {
  file = file.substr(0, file.find('\x1a'));
  std::string text;
  for (std::size_t i = 0; i < file.size(); ++i)
    if (!(file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')) text += file[i];
  return text;
}

std::string withLineEnds(const std::string& text, LineEnds form) {
  if (form == LineEnds::lf) return text;
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

struct Sizes {
  std::size_t block = 5;
  std::size_t cache = 2;
  std::size_t start = 0;
};

class PieceTableTest : public ::testing::Test {
 protected:
  std::unique_ptr<PieceTable> open(const std::string& bytes, Sizes sizes = {}) {
    path_ = dir_.write("text", bytes);
    auto source = host::FileTextSource::open(path_, sizes.block);
    EXPECT_TRUE(source.ok());
    return std::make_unique<PieceTable>(std::move(*source), PieceTable::Sizes{sizes.cache, sizes.start});
  }
  static void readAll(PieceTable& pieces) {
    while (pieces.reading()) pieces.readMore();
  }
  test::TempDir dir_;
  std::string path_;
};

// Every question a buffer answers, asked of the pieces and of the string.
void expectSame(const TextBuffer& buffer, const std::string& model, std::mt19937& random) {
  ASSERT_EQ(buffer.size(), model.size());
  ASSERT_EQ(buffer.text(), model);
  std::size_t lines = 1 + static_cast<std::size_t>(std::count(model.begin(), model.end(), '\n'));
  ASSERT_EQ(buffer.lineCount(), lines);
  for (int probe = 0; probe < 4; ++probe) {
    std::size_t pos = random() % (model.size() + 1);
    ASSERT_EQ(buffer.lineOf(pos), static_cast<std::size_t>(std::count(model.begin(), model.begin() + pos, '\n')));
    std::size_t lf = model.find('\n', pos);
    ASSERT_EQ(buffer.lineEnd(pos), lf == std::string::npos ? model.size() : lf);
    std::size_t back = pos == 0 ? std::string::npos : model.rfind('\n', pos - 1);
    ASSERT_EQ(buffer.lineStart(pos), back == std::string::npos ? 0 : back + 1);
    std::size_t line = random() % (lines + 1);
    std::size_t start = 0;
    for (std::size_t l = 0; l < std::min(line, lines - 1); ++l) start = model.find('\n', start) + 1;
    ASSERT_EQ(buffer.startOfLine(line), start) << "line " << line;
    if (pos < model.size()) {
      ASSERT_EQ(buffer.at(pos), static_cast<std::uint8_t>(model[pos]));
    }
  }
}

TEST_F(PieceTableTest, EditsMatchAStringAsTheFileIsRead) {
  std::mt19937 random(7);
  const std::string alphabet = "ab\n\r\n\r\t";
  for (int round = 0; round < 30; ++round) {
    std::string file;
    for (std::size_t n = random() % 60; n > 0; --n) file += alphabet[random() % alphabet.size()];
    std::unique_ptr<PieceTable> pieces = open(file, {1 + random() % 6, 1 + random() % 3, 0});
    TextBuffer buffer(std::move(pieces));
    std::string whole = textOf(file);
    std::string model;
    std::size_t read = 0;  // of the file's text, into the text
    for (int step = 0; step < 40; ++step) {
      std::size_t pos = random() % (model.size() + 1);
      switch (random() % 3) {
        case 0: {
          std::string bytes(1 + random() % 4, alphabet[random() % alphabet.size()]);
          buffer.insert(pos, bytes);
          model.insert(pos, bytes);
          break;
        }
        case 1: {
          std::size_t length = std::min<std::size_t>(random() % 8, model.size() - pos);
          buffer.erase(pos, length);
          model.erase(pos, length);
          break;
        }
        default: {
          std::size_t added = buffer.pieceTable()->readMore();
          model += whole.substr(read, added);
          read += added;
        }
      }
      expectSame(buffer, model, random);
    }
  }
}

TEST_F(PieceTableTest, ReadsCrLfPairsAcrossBlocksAndEndsAtTheFirstCtrlZ) {
  // Blocks of 3 bytes: pairs fall at every place in a block and across two.
  std::string file = "ab\r\ncd\r\n\r\nx\ry\r\r\nlast\x1atail\r\nmore";
  for (std::size_t block = 1; block <= 6; ++block) {
    std::unique_ptr<PieceTable> pieces = open(file, {block, 2, 0});
    readAll(*pieces);
    TextBuffer buffer(std::move(pieces));
    EXPECT_EQ(buffer.text(), "ab\ncd\n\nx\ry\r\nlast") << "blocks of " << block;
    EXPECT_EQ(buffer.pieceTable()->source().lineEnds(), LineEnds::crlf);
    EXPECT_EQ(buffer.pieceTable()->source().bytesAfterCtrlZ(), 10u);
  }
  std::unique_ptr<PieceTable> onlyLineEnds = open("text\x1a\r\n\x1a", {2, 2, 0});
  readAll(*onlyLineEnds);
  EXPECT_EQ(onlyLineEnds->source().bytesAfterCtrlZ(), 0u);
}

// Undo, redo and replace-all through the text model, on pieces and on a
// string in memory alike.
TEST_F(PieceTableTest, UndoRedoAndReplaceAllMatchTheTextInMemory) {
  std::mt19937 random(11);
  std::string file;
  for (int i = 0; i < 300; ++i) file += "ab\r\n a\tb"[random() % 8];
  std::unique_ptr<PieceTable> pieces = open(file, {7, 2, 0});
  readAll(*pieces);
  TextModel held(TextBuffer(std::move(pieces)));
  TextModel plain(textOf(file));
  auto next = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int i = 0; i < 600; ++i) {
    int command = next(12);
    std::size_t to = random() % (plain.buffer().size() + 1);
    for (TextModel* e : {&held, &plain}) {
      switch (command) {
        case 0: e->moveTo(TextOffset(to), false); break;
        case 1: e->typeByte('x'); break;
        case 2: e->newLine(); break;
        case 3: e->backspace(); break;
        case 4: e->deleteForward(); break;
        case 5: e->deleteLine(); break;
        case 6: e->undo(); break;
        case 7: e->redo(); break;
        case 8: e->moveDown(false); break;
        case 9: e->moveTo(TextOffset(to), true); break;
        case 10: e->deleteWordRight(); break;
        default: {
          TextOffset limit = TextModel::noLimit;
          e->replaceAll("a", "\nxy", false, TextOffset(), limit);
        }
      }
    }
    ASSERT_EQ(held.text(), plain.text()) << "after command " << command << " at " << i;
    ASSERT_EQ(held.cursor(), plain.cursor());
    ASSERT_EQ(held.line(), plain.line());
  }
  while (held.undo()) plain.undo();
  EXPECT_EQ(held.text(), textOf(file));
}

// What a save gets: the file's own bytes where they are what is written,
// the rest as text.
class Collected : public PieceWriter {
 public:
  explicit Collected(LineEnds form) : form_(form) {}
  bool text(std::string_view bytes) override {
    out += withLineEnds(std::string(bytes), form_);
    return true;
  }
  bool fileBytes(int fd, std::uint64_t offset, std::uint64_t length) override {
    std::string bytes(length, '\0');
    if (::pread(fd, bytes.data(), length, static_cast<off_t>(offset)) != static_cast<ssize_t>(length)) return false;
    out += bytes;
    fileRuns += 1;
    return true;
  }
  std::string out;
  int fileRuns = 0;

 private:
  LineEnds form_;
};

TEST_F(PieceTableTest, WritesTheFileBytesWhereTheyAreTheTextsAndReadsTheRestFirst) {
  std::string file;
  for (int i = 0; i < 200; ++i) file += "line " + std::to_string(i) + "\r\n";
  std::unique_ptr<PieceTable> pieces = open(file, {16, 2, 64});
  pieces->insert(20, "new\n");  // the rest is not read yet
  std::string expected = textOf(file).insert(20, "new\n");
  for (LineEnds form : {LineEnds::crlf, LineEnds::lf}) {
    Collected saved(form);
    ASSERT_TRUE(pieces->writeTo(saved, form).ok());
    EXPECT_EQ(saved.out, withLineEnds(expected, form));
    // Before the edit and after it; an LF file would lose the CRs.
    EXPECT_EQ(saved.fileRuns, form == LineEnds::crlf ? 2 : 0);
  }
}

// What a crash handler is given: the text as far as it is read, block by
// block from the file, the edits from memory.
TEST_F(PieceTableTest, ACrashCopyIsWrittenFromThePieces) {
  std::string file;
  for (int i = 0; i < 50; ++i) file += "crash " + std::to_string(i) + "\r\n";
  std::unique_ptr<PieceTable> pieces = open(file, {9, 1, 0});
  readAll(*pieces);
  pieces->insert(30, "typed");
  pieces->erase(100, 40);
  std::string expected = textOf(file).insert(30, "typed").erase(100, 40);
  std::string written;
  auto collect = [](void* into, std::string_view text) {
    static_cast<std::string*>(into)->append(text);
    return true;
  };
  ASSERT_TRUE(pieces->writeForCrash(collect, &written));
  EXPECT_EQ(written, expected);
}

TEST_F(PieceTableTest, AFileChangedWhileItIsReadGivesNoBytesOfItsNewVersion) {
  std::string file;
  for (int i = 0; i < 100; ++i) file += "old " + std::to_string(i) + "\n";
  // Appended to: the reading stops, the part read stays readable.
  std::unique_ptr<PieceTable> appended = open(file, {8, 1, 80});
  std::size_t read = appended->size();
  ASSERT_GT(read, 0u);
  {
    FILE* f = std::fopen(path_.c_str(), "a");
    std::fputs("appended\n", f);
    std::fclose(f);
  }
  readAll(*appended);
  EXPECT_TRUE(appended->readStopped());
  TextBuffer kept(std::move(appended));
  EXPECT_EQ(kept.text(), file.substr(0, read));
  EXPECT_FALSE(kept.pieceTable()->lost());
  // Cut short and written anew: what is not in memory any more is lost, never read anew.
  std::unique_ptr<PieceTable> rewritten = open(file, {8, 1, 80});
  std::size_t before = rewritten->size();
  dir_.write("text", std::string(file.size(), 'N'));
  readAll(*rewritten);
  TextBuffer lost(std::move(rewritten));
  std::string shown = lost.text();
  EXPECT_EQ(shown.size(), before);
  EXPECT_EQ(shown.find('N'), std::string::npos);
  EXPECT_TRUE(lost.pieceTable()->lost());
  Collected saved(LineEnds::lf);
  EXPECT_FALSE(lost.pieceTable()->writeTo(saved, LineEnds::lf).ok());
}

}  // namespace
}  // namespace vorn
