#include "runtime/engine/TextBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorn {
namespace {

TEST(TextBuffer, EditsAnywhereKeepEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  TextBuffer buffer(all);
  buffer.insert(128, "xy");
  buffer.insert(0, "a");
  buffer.erase(1, 1);
  buffer.insert(buffer.size(), std::string(10000, 'z'));  // grows past the first gap
  buffer.erase(buffer.size() - 10000, 10000);
  buffer.erase(128, 2);
  EXPECT_EQ(buffer.text(), "a" + all.substr(1));
  EXPECT_EQ(buffer.slice(250, 6), all.substr(250));
  // Its two stored parts, wherever the gap stood; later edits still land right.
  buffer.insert(100, "mid");
  TextParts parts = buffer.parts();
  EXPECT_EQ(Text(parts.first) + Text(parts.second), buffer.text());
  buffer.insert(3, "q");
  EXPECT_EQ(buffer.slice(0, 4), "a" + all.substr(1, 2) + "q");
}

TEST(TextBuffer, LinesAndTheirNumbersFollowEdits) {
  TextBuffer buffer("one\ntwo\n\nfour");
  EXPECT_EQ(buffer.lineStart(6), 4u);
  EXPECT_EQ(buffer.lineEnd(4), 7u);
  EXPECT_EQ(buffer.lineEnd(10), 13u);
  EXPECT_EQ(buffer.lineOf(13), 3u);
  EXPECT_EQ(buffer.startOfLine(2), 8u);
  EXPECT_EQ(buffer.startOfLine(99), 9u);  // clamped to the last line
  buffer.insert(0, "zero\n");             // before the cached line
  EXPECT_EQ(buffer.lineOf(buffer.size()), 4u);
  buffer.erase(3, 4);                     // takes a line feed away across the cache
  EXPECT_EQ(buffer.text(), "zere\ntwo\n\nfour");
  EXPECT_EQ(buffer.lineOf(buffer.size()), 3u);
  EXPECT_EQ(buffer.lineOf(0), 0u);
  EXPECT_EQ(buffer.startOfLine(1), 5u);
}

TEST(TextBuffer, FindsAcrossTheGapWithAndWithoutCase) {
  TextBuffer buffer("say Hello, hello");
  buffer.insert(6, "");  // the gap inside the first match
  buffer.erase(6, 1);
  buffer.insert(6, "l");
  EXPECT_EQ(buffer.find("hello", 0, true), 11u);
  EXPECT_EQ(buffer.find("hello", 0, false), 4u);
  EXPECT_EQ(buffer.find("HELLO", 5, false), 11u);
  EXPECT_EQ(buffer.find("hello", 12, false), TextBuffer::npos);
  EXPECT_EQ(buffer.find("", 0, true), TextBuffer::npos);
  TextBuffer accented("\x82t\x82");  // é t é: folds to É
  EXPECT_EQ(accented.find("\x90T\x90", 0, false), 0u);
  TextBuffer uncapitalised("\xa0");  // á has no capital in the code page
  EXPECT_EQ(uncapitalised.find("A", 0, false), TextBuffer::npos);
}

// Built with a gap of one or two bytes, every edit below moves or grows the
// gap, so each read and search meets the gap at every place it can stand.
struct Edit {
  std::size_t pos;
  std::size_t eraseLength;
  std::string insert;
};

struct EditSequence {
  const char* name;
  std::string start;
  std::vector<Edit> edits;
};

const std::vector<EditSequence> editSequences = {
    {"typing at the end", "", {{0, 0, "a"}, {1, 0, "b"}, {2, 0, "\n"}, {3, 0, "cd"}, {5, 0, "\n\nef"}}},
    {"typing at the front", "xyz", {{0, 0, "c"}, {0, 0, "b"}, {0, 0, "a\n"}, {0, 0, "\n"}}},
    {"jumping back and forth", "one\ntwo\nthree", {{13, 0, "!"}, {0, 0, "#"}, {8, 0, "\n"}, {2, 0, "--"}, {16, 0, "?"}}},
    {"erasing across line ends", "ab\ncd\nef\ngh", {{1, 3, ""}, {0, 1, ""}, {3, 2, "X\nY"}, {0, 7, ""}}},
    {"replacing in place", "hello, hello", {{0, 5, "HELLO"}, {7, 5, "he\nllo"}, {3, 4, ""}, {3, 0, "lo, "}}},
    {"emptied and filled again", "some\ntext", {{0, 9, ""}, {0, 0, "new\n"}, {4, 0, "lines\nhere"}, {2, 8, ""}}},
    {"inserts longer than the gap", "ab", {{1, 0, std::string(40, 'x')}, {0, 0, std::string(7, '\n')}, {30, 0, "mid\nmid"}}},
};

std::size_t modelLineStart(const std::string& s, std::size_t pos) {
  std::size_t lf = pos == 0 ? std::string::npos : s.rfind('\n', pos - 1);
  return lf == std::string::npos ? 0 : lf + 1;
}

void expectSameAsModel(const TextBuffer& buffer, const std::string& model) {
  ASSERT_EQ(buffer.text(), model);
  ASSERT_EQ(buffer.size(), model.size());
  TextParts parts = buffer.parts();
  ASSERT_EQ(std::string(parts.first) + std::string(parts.second), model);
  std::size_t lineCount = static_cast<std::size_t>(std::count(model.begin(), model.end(), '\n')) + 1;
  EXPECT_EQ(buffer.lineCount(), lineCount);
  EXPECT_EQ(buffer.startOfLine(lineCount + 5), modelLineStart(model, model.size()));
  for (std::size_t pos = 0; pos <= model.size(); ++pos) {
    SCOPED_TRACE("at " + std::to_string(pos));
    if (pos < model.size()) {
      EXPECT_EQ(buffer.at(pos), static_cast<std::uint8_t>(model[pos]));
    }
    EXPECT_EQ(buffer.lineStart(pos), modelLineStart(model, pos));
    EXPECT_EQ(buffer.lineEnd(pos), std::min(model.find('\n', pos), model.size()));
    auto line = static_cast<std::size_t>(std::count(model.begin(), model.begin() + static_cast<long>(pos), '\n'));
    EXPECT_EQ(buffer.lineOf(pos), line);
    EXPECT_EQ(buffer.startOfLine(line), modelLineStart(model, pos));
    EXPECT_EQ(buffer.startOfLine(line + 1), line < lineCount - 1 ? model.find('\n', pos) + 1 : modelLineStart(model, pos));
    EXPECT_EQ(buffer.slice(pos, model.size() - pos), model.substr(pos));
    if (pos + 2 <= model.size()) {
      EXPECT_EQ(buffer.find(model.substr(pos, 2), 0, true), model.find(model.substr(pos, 2)));
    }
  }
}

// The line index too, at blocks of one to three bytes: every question and
// edit crosses blocks, and the gap lies inside, across and between them.
TEST(TextBuffer, EditsAtATinyGapMatchAPlainString) {
  for (std::size_t gap : {std::size_t{1}, std::size_t{2}, TextBuffer::defaultGap}) {
    for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, TextBuffer::defaultIndexBlock}) {
      for (const EditSequence& sequence : editSequences) {
        SCOPED_TRACE(std::string(sequence.name) + ", gap " + std::to_string(gap) + ", block " +
                     std::to_string(block));
        TextBuffer buffer(sequence.start, gap, block);
        std::string model = sequence.start;
        expectSameAsModel(buffer, model);
        for (const Edit& edit : sequence.edits) {
          buffer.erase(edit.pos, edit.eraseLength);
          buffer.insert(edit.pos, edit.insert);
          model.replace(edit.pos, edit.eraseLength, edit.insert);
          expectSameAsModel(buffer, model);
        }
      }
    }
  }
}

// Edits made before the first line question are counted when it comes.
TEST(TextBuffer, LinesCountedLateKnowEveryEarlierEdit) {
  TextBuffer buffer("a\nb\nc\nd\n", 1, 2);
  buffer.insert(2, "x\ny\n");
  buffer.erase(0, 2);
  EXPECT_EQ(buffer.lineOf(1), 0u);  // the first block: counted without the index
  EXPECT_EQ(buffer.lineOf(buffer.size()), 5u);
  EXPECT_EQ(buffer.startOfLine(2), 4u);
  buffer.insert(buffer.size(), "\n");
  EXPECT_EQ(buffer.lineCount(), 7u);
}

// The text is taken over and given back, not copied, when its storage has
// room for the gap.
// Lines counted in whole blocks of a big text: runs of line feeds longer
// than a count kept per byte can hold, and lines ending anywhere in a word.
TEST(TextBuffer, CountsTheLinesOfBigTexts) {
  std::string mixed;
  for (int i = 0; i < 3000; ++i) mixed += std::string(static_cast<std::size_t>(i % 13), 'x') + "\n";
  for (std::size_t lineFeeds : {0u, 7u, 8u, 2039u, 2040u, 2041u, 4096u, 20001u}) {
    TextBuffer buffer(std::string(lineFeeds, '\n'));
    EXPECT_EQ(buffer.lineCount(), lineFeeds + 1) << lineFeeds;
    TextBuffer withText(mixed + std::string(lineFeeds, '\n'));
    EXPECT_EQ(withText.lineCount(), 3000 + lineFeeds + 1) << lineFeeds;
  }
}

TEST(TextBuffer, TakesTheTextOverAndGivesItBack) {
  Text text(1000, 'x');
  text.reserve(1000 + 16);
  const char* storage = text.data();
  TextBuffer buffer(std::move(text), 16);
  buffer.insert(500, "\n");
  buffer.erase(10, 5);
  EXPECT_EQ(buffer.parts().first.data(), storage);
  Text back = buffer.release();
  EXPECT_EQ(back.data(), storage);
  EXPECT_EQ(back, std::string(10, 'x') + std::string(485, 'x') + "\n" + std::string(500, 'x'));
  EXPECT_EQ(buffer.size(), 0u);

  // Less room than the gap asked for: the room is the first gap.
  Text tight;
  tight.reserve(1004);
  tight.assign(1000, 'y');
  storage = tight.data();
  TextBuffer tightBuffer(std::move(tight), 16);
  tightBuffer.insert(0, "1234");
  EXPECT_EQ(tightBuffer.parts().first.data(), storage);
  tightBuffer.insert(0, "5");  // grows: a copy now
  EXPECT_EQ(tightBuffer.text(), "51234" + std::string(1000, 'y'));
}

}  // namespace
}  // namespace vorn
