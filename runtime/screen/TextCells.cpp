#include "runtime/screen/TextCells.h"

#include <utf8proc.h>

#include <cstdlib>

#include "runtime/core/CodePage437.h"

namespace vorn {

namespace {

bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// The cells of one character of a UTF-8 text: the one place where a
// character becomes cells, composed into one scalar where Unicode has one
// for it, else shown by its first.
void appendCharacterCells(CellRun& cells, std::string_view character, std::uint8_t attr) {
  char32_t first = 0;
  std::size_t length = cp437::decodeUtf8(character, first);
  if (length == 0 || isControl(first)) {
    cells.push_back(Cell{static_cast<std::uint8_t>(character[0]), controlAttribute(attr)});
    return;
  }
  char32_t shown = length < character.size() ? composedCharacter(character).value_or(first) : first;
  int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(shown));
  if (width <= 0) shown = standInGlyph;
  if (shown < 0x80) {
    cells.push_back(Cell{static_cast<std::uint8_t>(shown), attr});
    return;
  }
  bool wide = width >= 2;
  cells.push_back(Cell{' ', attr, false, wide, shown});
  if (wide) cells.push_back(Cell{' ', attr, true});
}

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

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
    if (isAscii(text[pos]) && !isControl(static_cast<unsigned char>(text[pos])) &&
        (pos + 1 == text.size() || isAscii(text[pos + 1]))) {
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

std::size_t characterEnd(std::string_view text, std::size_t pos) {
  char32_t before = 0;
  std::size_t length = cp437::decodeUtf8(text.substr(pos), before);
  if (length == 0) return pos + 1;
  utf8proc_int32_t state = 0;
  std::size_t end = pos + length;
  while (end < text.size()) {
    char32_t c = 0;
    std::size_t next = cp437::decodeUtf8(text.substr(end), c);
    if (next == 0 || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(before),
                                                      static_cast<utf8proc_int32_t>(c), &state))
      break;
    before = c;
    end += next;
  }
  return end;
}

std::size_t lastCharacterStart(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < text.size(); pos = characterEnd(text, pos)) start = pos;
  return start;
}

std::optional<char32_t> composedCharacter(std::string_view character) {
  // Longer runs of marks compose into no one scalar; they need no look.
  constexpr std::size_t longest = 64;
  if (character.size() > longest) return std::nullopt;
  utf8proc_uint8_t* out = nullptr;
  utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(character.data()),
                                         static_cast<utf8proc_ssize_t>(character.size()), &out,
                                         static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  std::optional<char32_t> result;
  if (length > 0) {
    char32_t c = 0;
    std::string_view view(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
    if (cp437::decodeUtf8(view, c) == view.size()) result = c;
  }
  std::free(out);
  return result;
}

}  // namespace vorn
