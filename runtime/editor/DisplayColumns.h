#pragma once
// Where the bytes of a line stand on the screen: a tab (9) reaches the next
// multiple of 8, every other byte takes one column. Columns count from 0.
// Both walks jump from tab to tab, so a long line without tabs costs nothing.
#include <cstddef>

#include "runtime/editor/TextBuffer.h"
#include "runtime/editor/TextUnits.h"
#include "runtime/terminal/Cell.h"

namespace vorn {

// The column a tab at `column` reaches.
DisplayColumn nextTabStop(DisplayColumn column);

// The column of `pos` in the line starting at `lineStart`.
DisplayColumn columnAt(const TextBuffer& buffer, std::size_t lineStart, std::size_t pos);

struct ColumnSpot {
  std::size_t offset = 0;  // the byte at or covering the column, or the line end
  DisplayColumn column;    // where that byte starts
};

// The byte shown at `column` in [lineStart, lineEnd): a tab covering it, or
// the line end when the line is shorter.
ColumnSpot spotAtColumn(const TextBuffer& buffer, std::size_t lineStart, std::size_t lineEnd,
                        DisplayColumn column);

}  // namespace vorn
