#pragma once
// A text as it shows in cells, in the terms of the set its bytes are in: a
// message that holds a search term, a name, an answer being typed. In the PC
// set every byte is one cell showing its code page 437 glyph. In UTF-8 every
// character (what a reader sees as one: a letter with its marks, a flag)
// takes one cell, or two when it is wide; a byte that is no part of a UTF-8
// character, and a control byte, shows as its PC glyph in the colours
// swapped, as in a UTF-8 text. Either way no byte reaches the terminal raw.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/core/CharsetKind.h"
#include "runtime/terminal/Cell.h"

namespace vorn {

// What shows for a character that cannot: one of no width of its own (a
// lone combining mark), a wide one cut by an edge.
inline constexpr char32_t standInGlyph = U'?';

// A control byte, or a byte that is no UTF-8, shows in its colours swapped,
// so that it is not taken for the character its PC glyph looks like.
constexpr std::uint8_t controlAttribute(std::uint8_t attr) {
  return static_cast<std::uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

using CellRun = std::vector<Cell>;

CellRun textCells(std::string_view text, CharsetKind set, std::uint8_t attr);
std::size_t textColumns(std::string_view text, CharsetKind set);

// The first, or the last, `columns` cells of a run; a wide character that
// the cut goes through shows as a stand-in.
void keepFirstColumns(CellRun& cells, std::size_t columns);
void keepLastColumns(CellRun& cells, std::size_t columns);

// The longest start, or end, of `text`, in whole characters, that takes at
// most `columns` columns.
std::string_view textStartInColumns(std::string_view text, CharsetKind set, std::size_t columns);
std::string_view textEndInColumns(std::string_view text, CharsetKind set, std::size_t columns);

// In a UTF-8 text: the end of the character that starts at `pos` (one byte
// when the bytes there are no UTF-8), and the start of the last character.
std::size_t characterEnd(std::string_view text, std::size_t pos);
std::size_t lastCharacterStart(std::string_view text);

// The one scalar a character of several code points composes into, if
// Unicode has one (e and a combining acute: é).
std::optional<char32_t> composedCharacter(std::string_view character);

}  // namespace vorn
