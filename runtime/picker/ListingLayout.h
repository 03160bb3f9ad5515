#pragma once
// Where the names of a listing stand: in rows read left to right, as many
// columns as fit in the area, one column width for all taken from the longest
// name (capped, so that one very long name does not leave a single column;
// such a name is shown cut, with a mark). When the rows do not all fit, the
// view shows `visibleRows` of them from `topRow` on.
#include <optional>
#include <string_view>

#include "runtime/core/CharsetKind.h"
#include "runtime/core/Text.h"

namespace vorn {

struct ListingLayout {
  int count = 0;        // names in the listing
  int fieldWidth = 1;   // cells given to one name
  int columnWidth = 2;  // field plus the gap to the next column
  int columns = 1;
  int visibleRows = 1;

  int rows() const { return (count + columns - 1) / columns; }
  int rowOf(int index) const { return index / columns; }
};

// `longestName` in cells; `width` and `height` of the area for the names.
ListingLayout makeListingLayout(int count, int longestName, int width, int height);

// The selection after a movement key, always a valid index.
enum class Move { up, down, left, right, pageUp, pageDown, first, last };
int movedSelection(const ListingLayout& layout, int index, Move move);

// The first row shown so that `index` is in view, moving the view no further
// than needed from `topRow`.
int topRowShowing(const ListingLayout& layout, int topRow, int index);

// The name at a cell of the area (relative row and column), if any.
std::optional<int> indexAt(const ListingLayout& layout, int topRow, int row, int col);

// `name` as it fits in `fieldWidth` cells, in the terms of `set`: cut, with
// the mark in the last cell, when it is longer; never padded.
Text fittedName(std::string_view name, int fieldWidth, CharsetKind set);

inline constexpr char cutMark = '\xAF';  // the double angle quote of the PC set

}  // namespace vorn
