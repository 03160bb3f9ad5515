/*
 * Repeats on the stored picture what the terminal does when it scrolls rows or shifts cells within
 * a row. Each move carries the unknown marks along with the cells, because the comparisons in the
 * header trust a cell only while its mark is clear.
 */
#include "runtime/terminal/ShownScreen.h"

#include <algorithm>

namespace vorn {

void ShownScreen::fill(Cell cell) {
  for (auto& row : cells_) row.fill(cell);
  for (auto& row : unknown_) row.reset();
}

void ShownScreen::setBlank(int row, int col, std::optional<Cell> blank) {
  if (blank) {
    set(row, col, *blank);
  } else {
    // The old cell value stays behind; the mark alone says it no longer counts.
    unknown_[row].set(col);
  }
}

void ShownScreen::scroll(int top, int bottom, int lines, std::optional<Cell> blank) {
  int height = bottom - top + 1;
  // A scroll beyond the block's height blanks it whole: rows 5 to 9 moved by 20 give shift 5, and
  // nothing is copied.
  int shift = std::clamp(lines, -height, height);
  if (shift > 0) {
    for (int r = top; r + shift <= bottom; ++r) {
      cells_[r] = cells_[r + shift];
      unknown_[r] = unknown_[r + shift];
    }
    for (int r = bottom - shift + 1; r <= bottom; ++r)
      for (int c = 0; c < screenCols; ++c) setBlank(r, c, blank);
  } else if (shift < 0) {
    // Runs from the bottom up, so that each source row is read before it is overwritten.
    for (int r = bottom; r + shift >= top; --r) {
      cells_[r] = cells_[r + shift];
      unknown_[r] = unknown_[r + shift];
    }
    for (int r = top; r < top - shift; ++r)
      for (int c = 0; c < screenCols; ++c) setBlank(r, c, blank);
  }
}

void ShownScreen::insertCells(int row, int col, int count, std::optional<Cell> blank) {
  count = std::min(count, screenCols - col);
  // Goes from right to left for the same reason; deleteCells moves cells the other way and so goes
  // left to right.
  for (int c = screenCols - 1; c >= col + count; --c) {
    cells_[row][c] = cells_[row][c - count];
    unknown_[row][c] = unknown_[row][c - count];
  }
  for (int c = col; c < col + count; ++c) setBlank(row, c, blank);
}

void ShownScreen::deleteCells(int row, int col, int count, std::optional<Cell> blank) {
  count = std::min(count, screenCols - col);
  for (int c = col; c + count < screenCols; ++c) {
    cells_[row][c] = cells_[row][c + count];
    unknown_[row][c] = unknown_[row][c + count];
  }
  for (int c = screenCols - count; c < screenCols; ++c) setBlank(row, c, blank);
}

}  // namespace vorn
