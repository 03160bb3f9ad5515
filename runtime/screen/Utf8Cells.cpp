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
bool leadMeasuredAlike(char32_t lead, int columns) { return isAssigned(lead) && libraryColumns(lead) == columns; }

bool measuredAlike(std::string_view character, const CodePoint& lead, int leadColumns) {
  if (!leadMeasuredAlike(lead.c, leadColumns)) return false;
  int columns = leadColumns;
  for (std::size_t p = lead.length; p < character.size();) {
    CodePoint point = firstCodePoint(character.substr(p));
    if (!isAssigned(point.c) || libraryColumns(point.c) < 0) return false;
    columns += joinedColumns(point.c);
    p += point.length;
  }
  return columns <= 2;
}

Glyph standIns(int width) { return Glyph{standInGlyph, true, width, true, true}; }
Glyph controlGlyph(std::uint8_t byte) { return Glyph{byte, true, 1, true}; }
const Glyph loneMark{standInGlyph, false, 1, false};

Glyph glyphOf(char32_t c) {
  if (isControl(c)) return controlGlyph(static_cast<std::uint8_t>(c));
  if (c < 0x80) return Glyph{c, true, 1, false};
  int columns = codePointColumns(c);
  if (columns <= 0) return loneMark;
  if (!leadMeasuredAlike(c, columns)) return standIns(columns);
  return Glyph{c, false, columns, false};
}

}  // namespace

Glyph codePointGlyph(char32_t c) {
  // As many as the characters a CJK text uses most, without initial values
  // so that the table takes no room in the program file: an empty entry
  // holds code point 0, which is therefore never taken from it.
  struct Entry {
    char32_t c;
    char32_t shown;
    std::int8_t width;
    bool pcByte, control, standIn;
  };
  static std::array<Entry, 4096> recent;
  if (c == 0) return glyphOf(c);
  Entry& entry = recent[c % recent.size()];
  if (entry.c != c) {
    Glyph glyph = glyphOf(c);
    entry = Entry{c, glyph.shown, static_cast<std::int8_t>(glyph.width), glyph.pcByte, glyph.control, glyph.standIn};
  }
  return Glyph{entry.shown, entry.pcByte, entry.width, entry.control, entry.standIn};
}

Glyph utf8Glyph(std::string_view character) {
  CodePoint lead = firstCodePoint(character);
  if (!lead.valid) return controlGlyph(static_cast<std::uint8_t>(character[0]));
  if (lead.length == character.size()) return codePointGlyph(lead.c);
  if (isControl(lead.c)) return controlGlyph(static_cast<std::uint8_t>(lead.c));  // CR LF
  int leadColumns = codePointColumns(lead.c);
  if (leadColumns <= 0) return loneMark;
  int width = clusterAt(character, 0).columns;
  if (!measuredAlike(character, lead, leadColumns)) return standIns(width);
  std::string shown = composed(character);
  CodePoint composedLead = firstCodePoint(shown);
  if (composedLead.length == shown.size()) return Glyph{composedLead.c, composedLead.c < 0x80, width, false};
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
