/*
 * Keeps a cell grid beside a record of which cells are unknown, and applies to both what the
 * terminal does when it scrolls rows or shifts characters. Each edit moves contents and unknown
 * marks together, so a cell of unknown content stays unknown wherever it lands. Cells that come in
 * pass through setBlank, which forgets them when no blank is given.
 */
#include "runtime/terminal/ShownScreen.h"

#include <algorithm>

namespace vorn {

ShownScreen::ShownScreen(ScreenSize size)
    : cells_(size),
      unknown_(static_cast<std::size_t>(size.rows) * static_cast<std::size_t>(size.cols), 0),
      unknownInRow_(static_cast<std::size_t>(size.rows), 0) {}

void ShownScreen::fill(Cell cell) {
  cells_ = CellGrid(cells_.size(), cell);
  std::ranges::fill(unknown_, 0);
  std::ranges::fill(unknownInRow_, 0);
}

// The offset is worked out from this screen's width and used for both, so the two must have the
// same number of columns.
void ShownScreen::copyRow(const ShownScreen& from, int r) {
  cells_[r] = from.cells_[r];
  auto first = static_cast<std::ptrdiff_t>(index(r, 0));
  std::copy_n(from.unknown_.begin() + first, cols(), unknown_.begin() + first);
  unknownInRow_[r] = from.unknownInRow_[r];
}

void ShownScreen::copyCell(int fromRow, int fromCol, int toRow, int toCol) {
  cells_[toRow][toCol] = cells_[fromRow][fromCol];
  if (known(fromRow, fromCol))
    markKnown(toRow, toCol);
  else
    forget(toRow, toCol);
}

void ShownScreen::setBlank(int row, int col, std::optional<Cell> blank) {
  if (blank) {
    set(row, col, *blank);
  } else {
    forget(row, col);
  }
}

void ShownScreen::scroll(int top, int bottom, int lines, std::optional<Cell> blank) {
  int height = bottom - top + 1;
  // A scroll longer than the block becomes its full height: no row moves and all of them are
  // blanked.
  int shift = std::clamp(lines, -height, height);
  auto moveRow = [this](int from, int to) {
    cells_[to] = cells_[from];
    std::copy_n(unknown_.begin() + static_cast<std::ptrdiff_t>(index(from, 0)), cols(),
                unknown_.begin() + static_cast<std::ptrdiff_t>(index(to, 0)));
    unknownInRow_[to] = unknownInRow_[from];
  };
  if (shift > 0) {
    // Goes top down so that each row is read before it is overwritten: rows 2..5 by 1 move 3..5 to
    // 2..4, then blank 5.
    for (int r = top; r + shift <= bottom; ++r) moveRow(r + shift, r);
    for (int r = bottom - shift + 1; r <= bottom; ++r)
      for (int c = 0; c < cols(); ++c) setBlank(r, c, blank);
  } else if (shift < 0) {
    for (int r = bottom; r + shift >= top; --r) moveRow(r + shift, r);
    for (int r = top; r < top - shift; ++r)
      for (int c = 0; c < cols(); ++c) setBlank(r, c, blank);
  }
}

void ShownScreen::insertCells(int row, int col, int count, std::optional<Cell> blank) {
  count = std::min(count, cols() - col);
  // Goes from the right so that no source cell is overwritten before it is copied.
  for (int c = cols() - 1; c >= col + count; --c) copyCell(row, c - count, row, c);
  for (int c = col; c < col + count; ++c) setBlank(row, c, blank);
}

void ShownScreen::deleteCells(int row, int col, int count, std::optional<Cell> blank) {
  count = std::min(count, cols() - col);
  for (int c = col; c + count < cols(); ++c) copyCell(row, c + count, row, c);
  for (int c = cols() - count; c < cols(); ++c) setBlank(row, c, blank);
}

}  // namespace vorn
