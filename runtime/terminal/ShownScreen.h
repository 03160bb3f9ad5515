#pragma once
// What the terminal shows, as far as the painter knows: a cell grid, some of
// whose cells may be unknown (blanks the terminal made in colours of its
// own), and the moves the terminal makes on it when told to scroll or to
// insert and delete characters, done the same way here.
#include <array>
#include <bitset>
#include <cstring>
#include <optional>
#include <vector>

#include "runtime/terminal/Cell.h"

namespace vorn {

using CellRow = std::array<Cell, screenCols>;

class ShownScreen {
 public:
  // Every cell known to be `cell`.
  void fill(Cell cell);
  void set(int row, int col, Cell cell) {
    cells_[row][col] = cell;
    unknown_[row].reset(col);
  }

  // What the terminal shows there is no longer known.
  void forget(int row, int col) { unknown_[row].set(col); }

  const Cell& at(int row, int col) const { return cells_[row][col]; }
  bool known(int row, int col) const { return !unknown_[row].test(col); }
  // The terminal certainly shows `cell` there.
  bool shows(int row, int col, Cell cell) const { return known(row, col) && cells_[row][col] == cell; }
  bool rowShows(int row, const CellRow& target) const {
    // Cells are equal when their bytes are (see Cell).
    return unknown_[row].none() && std::memcmp(cells_[row].data(), target.data(), sizeof(CellRow)) == 0;
  }

  // One row as shown, to be put back as it was.
  struct Row {
    CellRow cells;
    std::bitset<screenCols> unknown;
  };
  Row row(int r) const { return Row{cells_[r], unknown_[r]}; }
  void setRow(int r, const Row& row) {
    cells_[r] = row.cells;
    unknown_[r] = row.unknown;
  }

  // Rows top..bottom move up by `lines` (down when negative); the rows that
  // come in are `blank`, or unknown without one.
  void scroll(int top, int bottom, int lines, std::optional<Cell> blank);
  // In `row` from `col` on, `count` cells come in (`blank` or unknown) and
  // push the rest to the right; the last ones drop off the screen.
  void insertCells(int row, int col, int count, std::optional<Cell> blank);
  // In `row`, `count` cells at `col` go; the rest move left and `count`
  // cells come in at the right (`blank` or unknown).
  void deleteCells(int row, int col, int count, std::optional<Cell> blank);

 private:
  void setBlank(int row, int col, std::optional<Cell> blank);

  // On the heap, so that the painter swaps the pictures of the ways it tries
  // rather than copying them.
  std::vector<CellRow> cells_ = std::vector<CellRow>(screenRows);
  std::array<std::bitset<screenCols>, screenRows> unknown_{};
};

}  // namespace vorn
