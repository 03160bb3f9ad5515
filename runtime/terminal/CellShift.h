#pragma once
// Finds the characters of a row that moved right or left between what the
// terminal shows and the next frame (a character typed or deleted in the
// middle of a line), so that the terminal can insert or delete cells itself
// instead of being sent the rest of the line again.
#include <optional>

#include "runtime/terminal/CellGrid.h"
#include "runtime/terminal/ShownScreen.h"

namespace vorn {

// In `row`, what was shown in `first`..`last` moved right by `cells` (left
// when negative), within those columns: cells come in at one end and go at
// the other, and the columns outside stay.
struct CellShift {
  int row = 0;
  int first = 0;
  int last = 0;
  int cells = 0;
  bool operator==(const CellShift&) const = default;
};

// The longest moves looked for: a typed word, a deleted one.
inline constexpr int longestCellShift = 8;

// The shift of the fewest cells that explains every changed cell of `row`
// between its first and last change except those that come in; nothing when
// none does.
std::optional<CellShift> findCellShift(const ShownScreen& shown, const CellGrid& target, int row);

}  // namespace vorn
