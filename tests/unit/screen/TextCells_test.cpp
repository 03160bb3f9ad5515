#include "runtime/screen/TextCells.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vorn {
namespace {

// A run of cells as text: a code page 437 byte as itself, a character
// beyond them as U+XXXX, a wide one's second cell as '>', a cell in swapped
// colours in brackets.
std::string described(const CellRun& cells, std::uint8_t attr) {
  std::string out;
  for (const Cell& cell : cells) {
    std::string one;
    if (cell.wideTail) {
      one = ">";
    } else if (cell.unicode != 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cell.unicode));
      one = code;
    } else {
      one = std::string(1, static_cast<char>(cell.ch));
    }
    out += cell.attr == attr ? one : "[" + one + "]";
  }
  return out;
}

TEST(TextCells, EachCharacterInItsCellsAsItsSetHasIt) {
  struct Case {
    std::string text;
    CharsetKind set;
    std::string cells;
  };
  const std::vector<Case> cases = {
      {"K\x94ln", CharsetKind::pc, "K\x94ln"},
      {"K\xC3\xB6ln", CharsetKind::pc, "K\xC3\xB6ln"},                  // byte for byte
      {"K\xC3\xB6ln", CharsetKind::utf8, "KU+00F6ln"},
      {"\xE6\xBC\xA2x", CharsetKind::utf8, "U+6F22>x"},                   // wide
      {"e\xCC\x81!", CharsetKind::utf8, "U+00E9!"},                       // composed
      {"\xCC\x81", CharsetKind::utf8, "?"},                               // a mark with nothing to join
      {"\xF0\x9F\xAB\xA8", CharsetKind::utf8, "[?][?]"},                   // newer than the C library's widths
      {"a\xFF\xC3" "b", CharsetKind::utf8, "a[\xFF][\xC3]b"},             // no UTF-8
      {"a\x01\x1B[2J", CharsetKind::utf8, "a[\x01][\x1B][2J"},            // control bytes, never raw
  };
  for (const Case& c : cases)
    EXPECT_EQ(described(textCells(c.text, c.set, 0x70), 0x70), c.cells) << c.text;
}

TEST(TextCells, CutsKeepWideCharactersWholeOrShowAStandIn) {
  const std::string kanji = "\xE6\xBC\xA2\xE5\xAD\x97x";  // 漢字x: five columns
  CellRun first = textCells(kanji, CharsetKind::utf8, 7);
  keepFirstColumns(first, 3);
  EXPECT_EQ(described(first, 7), "U+6F22>?");
  CellRun last = textCells(kanji, CharsetKind::utf8, 7);
  keepLastColumns(last, 4);
  EXPECT_EQ(described(last, 7), "?U+5B57>x");
  EXPECT_EQ(textColumns(kanji, CharsetKind::utf8), 5u);
  EXPECT_EQ(textColumns(kanji, CharsetKind::pc), 7u);
  EXPECT_EQ(textStartInColumns(kanji, CharsetKind::utf8, 3), "\xE6\xBC\xA2");
  EXPECT_EQ(textEndInColumns(kanji, CharsetKind::utf8, 4), "\xE5\xAD\x97x");
  EXPECT_EQ(textEndInColumns(kanji, CharsetKind::pc, 3), "\xAD\x97x");
}

TEST(TextCells, CharactersAreWhatAReaderSeesAsOne) {
  const std::string text = "a" "e\xCC\x81" "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA" "\xFF";  // a, é, a flag, a stray byte
  EXPECT_EQ(characterEnd(text, 0), 1u);
  EXPECT_EQ(characterEnd(text, 1), 4u);
  EXPECT_EQ(characterEnd(text, 4), 12u);
  EXPECT_EQ(characterEnd(text, 12), 13u);
  EXPECT_EQ(lastCharacterStart(text), 12u);
  EXPECT_EQ(lastCharacterStart(text.substr(0, 12)), 4u);
  EXPECT_EQ(lastCharacterStart(""), 0u);
}

}  // namespace
}  // namespace vorn
