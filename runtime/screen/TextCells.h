#pragma once
// A text as it shows in cells, in the terms of the set its bytes are in: a
// message that holds a search term, a name, an answer being typed. In the PC
// set every byte is one cell showing its code page 437 glyph. In UTF-8 every
// character (what a reader sees as one: a letter with its marks, an emoji
// sequence, a flag) shows whole, in the cells and with the stand-ins a
// UTF-8 text shows it in (see Glyph). Either way no byte reaches the
// terminal raw.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/CharsetKind.h"
#include "runtime/screen/Glyph.h"
#include "runtime/terminal/Cell.h"

namespace vorn {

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

}  // namespace vorn
