#include "runtime/terminal/CellShift.h"

#include "runtime/terminal/CellContent.h"

namespace vorn {
namespace {

// Target cells first..last are the shown ones `cells` columns to their left.
bool movedBy(const ShownScreen& shown, const CellGrid& target, int row, int first, int last, int cells) {
  for (int c = first; c <= last; ++c)
    if (!shown.shows(row, c - cells, target[row][c])) return false;
  return true;
}

// Terminals differ on what inserting or deleting characters does to a wide
// character, and on the cells a character of unsteady width covers, so
// cells from `first` to the right margin (all those the terminal moves)
// must hold none of either, nor half of one.
bool holdsWideOrUnsteady(const ShownScreen& shown, const CellGrid& target, int row, int first) {
  auto moved = [](const Cell& cell) { return cell.wide || cell.wideTail || !hasSteadyWidth(cell); };
  for (int c = first; c < target.cols(); ++c)
    if (moved(target[row][c]) || (shown.known(row, c) && moved(shown.at(row, c)))) return true;
  return false;
}

}  // namespace

std::optional<CellShift> findCellShift(const ShownScreen& shown, const CellGrid& target, int row) {
  int first = 0, last = target.cols() - 1;
  while (first <= last && shown.shows(row, first, target[row][first])) ++first;
  while (last >= first && shown.shows(row, last, target[row][last])) --last;
  if (first <= last && holdsWideOrUnsteady(shown, target, row, first)) return std::nullopt;
  for (int cells = 1; cells <= longestCellShift && cells < last - first; ++cells) {
    // Moved right: the first `cells` columns are new.
    if (movedBy(shown, target, row, first + cells, last, cells)) return CellShift{row, first, last, cells};
    // Moved left: the last `cells` columns are new.
    if (movedBy(shown, target, row, first, last - cells, -cells)) return CellShift{row, first, last, -cells};
  }
  return std::nullopt;
}

}  // namespace vorn
