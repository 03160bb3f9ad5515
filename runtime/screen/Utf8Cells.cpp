#include "runtime/screen/Utf8Cells.h"

#include <string>

#include "runtime/core/Graphemes.h"
#include "runtime/terminal/ClusterTable.h"

namespace vorn {

namespace {

bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// Whether a terminal that follows the C library's table, as most do, shows
// the character in the columns utf8proc gives it: every code point is
// assigned, the first measured alike, the others known to the library, and
// the whole no wider than two columns.
bool measuredAlike(std::string_view character) {
  int columns = 0;
  for (std::size_t p = 0; p < character.size();) {
    CodePoint point = firstCodePoint(character.substr(p));
    bool first = p == 0;
    int library = libraryColumns(point.c);
    if (!isAssigned(point.c) || (first ? library != codePointColumns(point.c) : library < 0)) return false;
    columns += first ? codePointColumns(point.c) : joinedColumns(point.c);
    p += point.length;
  }
  return columns <= 2;
}

Glyph standIns(int width) { return Glyph{standInGlyph, true, width, true, true}; }

}  // namespace

Glyph utf8Glyph(std::string_view character) {
  CodePoint lead = firstCodePoint(character);
  if (!lead.valid || isControl(lead.c)) return Glyph{static_cast<std::uint8_t>(character[0]), true, 1, true};
  if (lead.c < 0x80 && character.size() == 1) return Glyph{lead.c, true, 1, false};
  if (codePointColumns(lead.c) <= 0) return Glyph{standInGlyph, false, 1, false};  // a mark with nothing to join
  int width = clusterAt(character, 0).columns;
  if (!measuredAlike(character)) return standIns(width);
  if (lead.length == character.size()) return Glyph{lead.c, false, width, false};
  std::string shown = composed(character);
  CodePoint single = firstCodePoint(shown);
  if (single.length == shown.size()) return Glyph{single.c, single.c < 0x80, width, false};
  if (std::optional<char32_t> code = clusterCode(shown)) return Glyph{*code, false, width, false};
  return standIns(width);
}

std::array<Cell, 2> glyphCells(const Glyph& glyph, std::uint8_t attr) {
  std::uint8_t shownAttr = glyph.control ? controlAttribute(attr) : attr;
  if (glyph.standIn) {
    Cell standIn{static_cast<std::uint8_t>(standInGlyph), shownAttr};
    return {standIn, standIn};
  }
  Cell first = glyph.pcByte ? Cell{static_cast<std::uint8_t>(glyph.shown), shownAttr}
                            : Cell{' ', shownAttr, false, false, glyph.shown};
  if (glyph.width < 2) return {first, Cell{}};
  first.wide = true;
  return {first, Cell{' ', shownAttr, true}};
}

std::vector<Cell> utf8Cells(std::string_view utf8, std::uint8_t attr) {
  std::vector<Cell> cells;
  cells.reserve(utf8.size());
  for (std::size_t p = 0; p < utf8.size();) {
    std::size_t end = clusterAt(utf8, p).end;
    Glyph glyph = utf8Glyph(utf8.substr(p, end - p));
    std::array<Cell, 2> shown = glyphCells(glyph, attr);
    cells.insert(cells.end(), shown.begin(), shown.begin() + glyph.width);
    p = end;
  }
  return cells;
}

}  // namespace vorn
