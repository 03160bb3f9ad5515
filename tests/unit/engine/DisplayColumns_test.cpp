#include "runtime/engine/DisplayColumns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vorn {
namespace {

// A line longer than the stretch a walk searches for tabs at once, with a
// two-byte character across the first stretch's end and a tab far behind it.
const std::string longLine = std::string(4095, 'a') + "\xC3\xA9" + std::string(1000, 'b') + "\tc";
constexpr std::size_t tabOffset = 4095 + 2 + 1000;

struct SpotCase {
  CharsetKind set;
  std::size_t column;
  std::size_t offset;
  std::size_t startColumn;
};

TEST(LineColumns, WalksOverALongLineStretchByStretch) {
  const std::size_t utf8Tab = 4095 + 1 + 1000;  // the tab's column; é takes one
  const std::size_t pcTab = utf8Tab + 1;         // é is two PC characters there
  const SpotCase cases[] = {
      {CharsetKind::utf8, 4095, 4095, 4095},
      {CharsetKind::utf8, 4096, 4097, 4096},
      {CharsetKind::utf8, utf8Tab + 3, tabOffset, utf8Tab},  // inside the tab
      {CharsetKind::utf8, 5104, tabOffset + 1, 5104},
      {CharsetKind::utf8, 9000, longLine.size(), 5105},      // past the line's end
      {CharsetKind::pc, 4096, 4096, 4096},
      {CharsetKind::pc, pcTab, tabOffset, pcTab},
      {CharsetKind::pc, 5104, tabOffset + 1, 5104},
  };
  TextBuffer text(longLine + "\nnext");
  for (const SpotCase& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column));
    const CharacterSet& set = characterSet(c.set);
    for (bool remembered : {false, true}) {
      LineColumns columns;
      if (remembered) columns.columnAt(text, set, 0, 10);  // a spot on the line to start from
      ColumnSpot spot = columns.spotAtColumn(text, set, 0, longLine.size(), DisplayColumn(c.column));
      EXPECT_EQ(spot.offset, c.offset);
      EXPECT_EQ(spot.column.value, c.startColumn);
      EXPECT_EQ(LineColumns().columnAt(text, set, 0, spot.offset).value, c.startColumn);
    }
  }
}

// Marks a few bytes apart (made on the way or ahead of time), spots
// remembered and edits anywhere on the line give the columns a walk from the
// line's start gives.
TEST(LineColumns, MarksAndRememberedSpotsAgreeWithAFreshWalk) {
  const std::vector<std::string> pieces = {
      "a", "a", "bc", "bc", "\t", "\xC3\xA9", "\xE6\xBC\xA2", "\xCC\x81",  // a combining acute alone
      "\xF0\x9F\x91\x8D", "\xF0\x9F\x8F\xBD",                              // thumbs up, a skin tone
      "\xE2\x80\x8D", "\xF0\x9F\x91\xA9",                                  // a joiner, a woman
      "\xF0\x9F\x87\xA9", "\xF0\x9F\x87\xAA"};                             // two halves of flags
  std::mt19937 random(7);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (CharsetKind kind : {CharsetKind::pc, CharsetKind::utf8}) {
    const CharacterSet& set = characterSet(kind);
    std::string line;
    for (int i = 0; i < 300; ++i) line += pieces[pick(pieces.size())];
    TextBuffer text("first\n" + line + "\nlast");
    const std::size_t lineStart = 6;
    LineColumns columns(5);
    auto boundary = [&](std::size_t end) {
      std::size_t pos = lineStart + pick(end - lineStart + 1);
      while (!set.isBoundary(text, pos)) --pos;
      return pos;
    };
    for (int step = 0; step < 3000; ++step) {
      std::size_t lineEnd = text.lineEnd(lineStart);
      SCOPED_TRACE("step " + std::to_string(step));
      switch (pick(4)) {
        case 0: {
          std::size_t pos = boundary(lineEnd);
          EXPECT_EQ(columns.columnAt(text, set, lineStart, pos), LineColumns().columnAt(text, set, lineStart, pos));
          break;
        }
        case 1: {
          DisplayColumn column(pick(900));
          ColumnSpot spot = columns.spotAtColumn(text, set, lineStart, lineEnd, column);
          ColumnSpot fresh = LineColumns().spotAtColumn(text, set, lineStart, lineEnd, column);
          EXPECT_EQ(spot.offset, fresh.offset);
          EXPECT_EQ(spot.column, fresh.column);
          break;
        }
        case 2: {
          // Marks made ahead, until there are none left to make.
          int rounds = 0;
          while (columns.markAhead(text, set, lineEnd, 1 + pick(40))) ASSERT_LT(++rounds, 2000);
          break;
        }
        default: {
          std::size_t pos = boundary(lineEnd);
          std::size_t removed = pick(2) == 0 && pos < lineEnd ? set.next(text, pos) - pos : 0;
          const std::string& inserted = pieces[pick(pieces.size())];
          columns.beforeEdit(text, set, pos, removed);
          text.erase(pos, removed);
          text.insert(pos, inserted);
          columns.afterEdit(text, set, pos, inserted.size());
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn
