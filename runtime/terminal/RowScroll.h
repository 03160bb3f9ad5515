#pragma once
// Finds rows that moved up or down as a block between what the terminal
// shows and the next frame (the lines of a text scrolled by one), so that the
// terminal can scroll them itself and only the rows that come in are sent.
#include <optional>
#include <vector>

#include "runtime/terminal/CellGrid.h"
#include "runtime/terminal/ShownScreen.h"

namespace vorn {

// Rows `top`..`bottom` scrolled up by `lines` (down when negative): the
// rows that come in at the other end are new.
struct RowScroll {
  int top = 0;
  int bottom = 0;
  int lines = 0;
  bool operator==(const RowScroll&) const = default;
};

// The scroll of the first `rows` rows that brings the most rows that differ
// now to what `target` has; nothing when no scroll brings any.
std::optional<RowScroll> findRowScroll(const ShownScreen& shown, const CellGrid& target,
                                      const std::vector<bool>& changed);

}  // namespace vorn
