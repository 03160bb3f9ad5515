/*
 * Turns text into cells and cuts it to a number of columns, either as finished cells or as a piece
 * of the text itself. In the PC set a byte is a column, so those paths are plain size arithmetic.
 * In UTF-8 the text is walked character by character through characterEnd, and utf8Glyph gives
 * each width, so the columns counted agree with the cells made.
 */
#include "runtime/screen/TextCells.h"

#include <array>

#include "runtime/core/Graphemes.h"

namespace vorn {

namespace {

// The cells of one character of a UTF-8 text: the one place where a
// character of a message, a prompt or a name becomes cells, as its glyph.
void appendCharacterCells(CellRun& cells, std::string_view character, std::uint8_t attr) {
  Glyph glyph = utf8Glyph(character);
  std::array<Cell, 2> shown = glyphCells(glyph, attr);
  // glyphCells returns two cells in either case; the second is left out for a glyph one column
  // wide.
  cells.insert(cells.end(), shown.begin(), shown.begin() + glyph.width);
}

// The columns of one character of a UTF-8 text: as many as its cells.
std::size_t characterColumns(std::string_view character) {
  return static_cast<std::size_t>(utf8Glyph(character).width);
}

// The cast matters where char is signed, as bytes from 0x80 up would be negative and pass the
// test.
bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool isPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }

// Each character of a UTF-8 text in turn: `ascii(c)` for printable ASCII
// followed by ASCII (a character of one cell: no character to find), else
// `other(character)`.
template <class Ascii, class Other>
void eachCharacter(std::string_view text, Ascii ascii, Other other) {
  for (std::size_t pos = 0; pos < text.size();) {
    // Looks one byte ahead because a mark may follow: in "e" plus a combining accent the next byte
    // is not ASCII, so the pair goes to `other` whole.
    if (isPrintableAscii(text[pos]) && (pos + 1 == text.size() || isAscii(text[pos + 1]))) {
      ascii(text[pos++]);
      continue;
    }
    std::size_t end = characterEnd(text, pos);
    other(text.substr(pos, end - pos));
    pos = end;
  }
}

}  // namespace

CellRun textCells(std::string_view text, CharsetKind set, std::uint8_t attr) {
  CellRun cells;
  cells.reserve(text.size());
  if (set == CharsetKind::pc) {
    for (char c : text) cells.push_back(Cell{static_cast<std::uint8_t>(c), attr});
    return cells;
  }
  eachCharacter(
      text, [&](char c) { cells.push_back(Cell{static_cast<std::uint8_t>(c), attr}); },
      [&](std::string_view character) { appendCharacterCells(cells, character, attr); });
  return cells;
}

std::size_t textColumns(std::string_view text, CharsetKind set) {
  if (set == CharsetKind::pc) return text.size();
  std::size_t columns = 0;
  eachCharacter(
      text, [&](char) { ++columns; }, [&](std::string_view character) { columns += characterColumns(character); });
  return columns;
}

void keepFirstColumns(CellRun& cells, std::size_t columns) {
  if (cells.size() <= columns) return;
  cells.resize(columns);
  if (!cells.empty() && cells.back().wide) cells.back() = Cell{standInGlyph, cells.back().attr};
}

void keepLastColumns(CellRun& cells, std::size_t columns) {
  if (cells.size() <= columns) return;
  cells.erase(cells.begin(), cells.end() - static_cast<long>(columns));
  // The same at the other end: a second half whose first was cut away.
  if (!cells.empty() && cells.front().wideTail) cells.front() = Cell{standInGlyph, cells.front().attr};
}

std::string_view textStartInColumns(std::string_view text, CharsetKind set, std::size_t columns) {
  if (set == CharsetKind::pc) return text.substr(0, columns);
  std::size_t end = 0;
  for (std::size_t used = 0; end < text.size();) {
    std::size_t next = characterEnd(text, end);
    used += characterColumns(text.substr(end, next - end));
    // With "a", a wide character and "b" in 2 columns, the wide one would bring the total to 3, so
    // only "a" is kept and one column stays unused.
    if (used > columns) break;
    end = next;
  }
  return text.substr(0, end);
}

std::string_view textEndInColumns(std::string_view text, CharsetKind set, std::size_t columns) {
  if (set == CharsetKind::pc) return text.size() <= columns ? text : text.substr(text.size() - columns);
  std::vector<std::size_t> starts;
  // Character boundaries are found going forward, so the starts are collected first and then
  // walked from the back.
  for (std::size_t pos = 0; pos < text.size(); pos = characterEnd(text, pos)) starts.push_back(pos);
  std::size_t from = text.size();
  std::size_t used = 0;
  for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
    // `from` is where the character starting at *start ends, as it is the start of the one after
    // it or the end of the text.
    used += characterColumns(text.substr(*start, from - *start));
    if (used > columns) break;
    from = *start;
  }
  return text.substr(from);
}

// The loops here step by this result, so it has to lie past `pos` for them to end.
std::size_t characterEnd(std::string_view text, std::size_t pos) { return clusterAt<false>(text, pos).end; }

std::size_t lastCharacterStart(std::string_view text) {
  // Scans from the beginning, since the bytes at the end do not tell where a cluster starts: in a
  // row of flags the pairing depends on what came before. An empty text gives 0.
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < text.size(); pos = characterEnd(text, pos)) start = pos;
  return start;
}

}  // namespace vorn
