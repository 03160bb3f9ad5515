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
  cells.insert(cells.end(), shown.begin(), shown.begin() + glyph.width);
}

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool isPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

CellRun textCells(std::string_view text, CharsetKind set, std::uint8_t attr) {
  CellRun cells;
  cells.reserve(text.size());
  if (set == CharsetKind::pc) {
    for (char c : text) cells.push_back(Cell{static_cast<std::uint8_t>(c), attr});
    return cells;
  }
  for (std::size_t pos = 0; pos < text.size();) {
    // ASCII followed by ASCII is a character of one cell: no character to find.
    if (isPrintableAscii(text[pos]) && (pos + 1 == text.size() || isAscii(text[pos + 1]))) {
      cells.push_back(Cell{static_cast<std::uint8_t>(text[pos++]), attr});
      continue;
    }
    std::size_t end = characterEnd(text, pos);
    appendCharacterCells(cells, text.substr(pos, end - pos), attr);
    pos = end;
  }
  return cells;
}

std::size_t textColumns(std::string_view text, CharsetKind set) {
  return set == CharsetKind::pc ? text.size() : textCells(text, set, 0).size();
}

void keepFirstColumns(CellRun& cells, std::size_t columns) {
  if (cells.size() <= columns) return;
  cells.resize(columns);
  if (!cells.empty() && cells.back().wide) cells.back() = Cell{standInGlyph, cells.back().attr};
}

void keepLastColumns(CellRun& cells, std::size_t columns) {
  if (cells.size() <= columns) return;
  cells.erase(cells.begin(), cells.end() - static_cast<long>(columns));
  if (!cells.empty() && cells.front().wideTail) cells.front() = Cell{standInGlyph, cells.front().attr};
}

std::string_view textStartInColumns(std::string_view text, CharsetKind set, std::size_t columns) {
  if (set == CharsetKind::pc) return text.substr(0, columns);
  std::size_t end = 0;
  for (std::size_t used = 0; end < text.size();) {
    std::size_t next = characterEnd(text, end);
    used += textColumns(text.substr(end, next - end), set);
    if (used > columns) break;
    end = next;
  }
  return text.substr(0, end);
}

std::string_view textEndInColumns(std::string_view text, CharsetKind set, std::size_t columns) {
  if (set == CharsetKind::pc) return text.size() <= columns ? text : text.substr(text.size() - columns);
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < text.size(); pos = characterEnd(text, pos)) starts.push_back(pos);
  std::size_t from = text.size();
  std::size_t used = 0;
  for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
    used += textColumns(text.substr(*start, from - *start), set);
    if (used > columns) break;
    from = *start;
  }
  return text.substr(from);
}

std::size_t characterEnd(std::string_view text, std::size_t pos) { return clusterAt<false>(text, pos).end; }

std::size_t lastCharacterStart(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < text.size(); pos = characterEnd(text, pos)) start = pos;
  return start;
}

}  // namespace vorn
