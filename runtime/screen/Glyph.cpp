#include "runtime/screen/Glyph.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "runtime/core/Graphemes.h"
#include "runtime/terminal/ClusterTable.h"

namespace vorn {

namespace {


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
const Glyph loneMark{standInGlyph, true, 1, false};

// Of one code point, looked up afresh.
Glyph glyphOf(char32_t c) {
  if (isControlCode(c)) return controlGlyph(static_cast<std::uint8_t>(c));
  if (c < 0x80) return Glyph{c, true, 1, false};
  int columns = codePointColumns(c);
  if (columns <= 0) return loneMark;
  if (!leadMeasuredAlike(c, columns)) return standIns(columns);
  return Glyph{c, false, columns, false};
}

// Pictures ask for the same glyphs again and again: those of the
// characters met last are kept, in tables without initial values so that
// they take no room in the program file (an empty entry is all zero).
struct StoredGlyph {
  char32_t shown;
  std::int8_t width;
  bool pcByte, control, standIn;

  static StoredGlyph of(const Glyph& glyph) {
    return {glyph.shown, static_cast<std::int8_t>(glyph.width), glyph.pcByte, glyph.control, glyph.standIn};
  }
  Glyph glyph() const { return Glyph{shown, pcByte, width, control, standIn}; }
};

// Of several code points, looked up afresh.
Glyph clusterGlyph(std::string_view character, const CodePoint& lead) {
  if (isControlCode(lead.c)) return controlGlyph(static_cast<std::uint8_t>(lead.c));  // CR LF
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

}  // namespace

Glyph codePointGlyph(char32_t c) {
  struct Entry {
    char32_t c;  // an empty entry's 0 is never taken from it
    StoredGlyph glyph;
  };
  static std::array<Entry, 4096> recent;  // as many as the characters a CJK text uses most
  if (c == 0) return glyphOf(c);
  Entry& entry = recent[c % recent.size()];
  if (entry.c != c) entry = Entry{c, StoredGlyph::of(glyphOf(c))};
  return entry.glyph.glyph();
}

Glyph utf8Glyph(std::string_view character) {
  CodePoint lead = firstCodePoint(character);
  if (!lead.valid) return controlGlyph(static_cast<std::uint8_t>(character[0]));
  if (lead.length == character.size()) return codePointGlyph(lead.c);
  struct Entry {
    std::uint8_t length;  // an empty entry's 0 is never taken from it
    std::array<char, 23> bytes;
    StoredGlyph glyph;
  };
  static std::array<Entry, 1024> recent;
  if (character.size() > std::tuple_size_v<decltype(Entry::bytes)>) return clusterGlyph(character, lead);
  Entry& entry = recent[std::hash<std::string_view>{}(character) % recent.size()];
  if (std::string_view(entry.bytes.data(), entry.length) != character) {
    entry.length = static_cast<std::uint8_t>(character.size());
    std::copy(character.begin(), character.end(), entry.bytes.begin());
    entry.glyph = StoredGlyph::of(clusterGlyph(character, lead));
  }
  return entry.glyph.glyph();
}

std::array<Cell, 2> glyphCells(const Glyph& glyph, std::uint8_t attr) {
  std::uint8_t shownAttr = glyph.control ? swappedColours(attr) : attr;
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

}  // namespace vorn
