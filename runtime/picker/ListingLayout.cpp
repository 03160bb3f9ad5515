#include "runtime/picker/ListingLayout.h"

#include <algorithm>

#include "runtime/core/CodePage437.h"
#include "runtime/screen/TextCells.h"

namespace vorn {

namespace {

constexpr int columnGap = 2;
// Longer names are cut so that at least three columns fit (a third of the
// width), but never to fewer cells than an 8.3 name needs, unless the area
// itself is narrower.
constexpr int shortestCap = 12;

int fieldCap(int width) { return std::max(std::min(shortestCap, width), width / 3 - columnGap); }

}  // namespace

ListingLayout makeListingLayout(int count, int longestName, int width, int height) {
  ListingLayout layout;
  layout.count = count;
  layout.fieldWidth = std::clamp(longestName, 1, std::max(1, fieldCap(width)));
  layout.columnWidth = layout.fieldWidth + columnGap;
  // The last column needs no gap after it.
  layout.columns = std::max(1, (width + columnGap) / layout.columnWidth);
  layout.visibleRows = std::max(1, height);
  return layout;
}

int movedSelection(const ListingLayout& layout, int index, Move move) {
  const int last = layout.count - 1;
  const int page = layout.visibleRows * layout.columns;
  switch (move) {
    case Move::up:
      return index >= layout.columns ? index - layout.columns : index;
    case Move::down:
      if (index + layout.columns <= last) return index + layout.columns;
      // Below, the last row may be too short for this column: its last name.
      return layout.rowOf(last) > layout.rowOf(index) ? last : index;
    case Move::left:
      return std::max(index - 1, 0);
    case Move::right:
      return std::min(index + 1, last);
    case Move::pageUp:
      return std::max(index - page, 0);
    case Move::pageDown:
      return std::min(index + page, last);
    case Move::first:
      return 0;
    case Move::last:
      return last;
  }
  return index;
}

int topRowShowing(const ListingLayout& layout, int topRow, int index) {
  const int row = layout.rowOf(index);
  if (row < topRow) return row;
  if (row >= topRow + layout.visibleRows) return row - layout.visibleRows + 1;
  return topRow;
}

std::optional<int> indexAt(const ListingLayout& layout, int topRow, int row, int col) {
  if (row < 0 || row >= layout.visibleRows || col < 0) return std::nullopt;
  const int column = col / layout.columnWidth;
  if (column >= layout.columns || col % layout.columnWidth >= layout.fieldWidth) return std::nullopt;
  const int index = (topRow + row) * layout.columns + column;
  if (index >= layout.count) return std::nullopt;
  return index;
}

Text fittedName(std::string_view name, int fieldWidth, CharsetKind set) {
  auto width = static_cast<std::size_t>(std::max(fieldWidth, 0));
  if (textColumns(name, set) <= width) return Text(name);
  Text cut(textStartInColumns(name, set, width > 0 ? width - 1 : 0));
  if (set == CharsetKind::pc)
    cut += cutMark;
  else
    cp437::appendUtf8(cut, cp437::toUnicode(static_cast<std::uint8_t>(cutMark)));
  return cut;
}

}  // namespace vorn
