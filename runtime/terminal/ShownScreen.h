#pragma once
// What the terminal shows, as far as the painter knows: a cell grid of the
// terminal's size, some of whose cells may be unknown (blanks the terminal
// made in colours of its own), and the moves the terminal makes on it when
// told to scroll or to insert and delete characters, done the same way here.
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/terminal/CellGrid.h"

namespace vorn {

class ShownScreen {
 public:
  explicit ShownScreen(ScreenSize size = {});

  int rows() const { return cells_.rows(); }
  int cols() const { return cells_.cols(); }

  // Every cell known to be `cell`.
  void fill(Cell cell);
  void set(int row, int col, Cell cell) {
    cells_[row][col] = cell;
    markKnown(row, col);
  }

  // What the terminal shows there is no longer known.
  void forget(int row, int col) {
    std::uint8_t& unknown = unknown_[index(row, col)];
    unknownInRow_[row] += unknown == 0;
    unknown = 1;
  }

  const Cell& at(int row, int col) const { return cells_[row][col]; }
  bool known(int row, int col) const { return unknown_[index(row, col)] == 0; }
  // The terminal certainly shows `cell` there.
  bool shows(int row, int col, Cell cell) const { return known(row, col) && cells_[row][col] == cell; }
  bool rowShows(int row, const CellRow& target) const { return unknownInRow_[row] == 0 && cells_[row] == target; }

  // Row `r` as `from` shows it (a screen of the same size), to try a way
  // of painting and put the row back as it was.
  void copyRow(const ShownScreen& from, int r);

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
  std::size_t index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols()) + static_cast<std::size_t>(col);
  }
  void markKnown(int row, int col) {
    std::uint8_t& unknown = unknown_[index(row, col)];
    unknownInRow_[row] -= unknown;
    unknown = 0;
  }
  void setBlank(int row, int col, std::optional<Cell> blank);
  // Cell `from` of a row to cell `to` of another (or the same), known or not.
  void copyCell(int fromRow, int fromCol, int toRow, int toCol);

  CellGrid cells_;
  std::vector<std::uint8_t> unknown_;  // 1 where the cell of cells_ is not known, row by row
  std::vector<int> unknownInRow_;      // how many of each row's cells are not known
};

}  // namespace vorn
