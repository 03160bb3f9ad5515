#pragma once
// Draws an editor run into its window: the title line on the interior's first
// row, the lines in view below it, the selection highlighted, and the cursor.
// Only the visible part of each line is walked.
#include <cstdint>

#include "runtime/core/Text.h"
#include "runtime/engine/Editor.h"
#include "runtime/screen/Screen.h"

namespace vorn {

inline constexpr std::uint8_t titleAttribute = 0x70;      // black on grey
inline constexpr std::uint8_t selectionAttribute = 0x1F;  // bright white on blue

// A control byte in a UTF-8 text shows as its PC glyph in the text's colours
// swapped, so that it is not taken for the character the glyph looks like.
constexpr std::uint8_t controlAttribute(std::uint8_t attr) {
  return static_cast<std::uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

// The cell a character shows in (the first of two for a wide one).
Cell glyphCell(const Glyph& glyph, std::uint8_t attr);

// The rows of `area` below its title line, where the text shows.
inline Rect textRows(const Rect& area) { return {area.top + 1, area.left, area.height - 1, area.width}; }

// `area` is the interior of the window in screen coordinates, the status row
// left out; the editor's view size is set from it.
void drawEditor(Screen& screen, const Rect& area, Editor& editor, const Text& title,
                std::uint8_t textAttribute);

}  // namespace vorn
