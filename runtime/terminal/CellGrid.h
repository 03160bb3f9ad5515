#pragma once
// The cells of a screen of any size, row by row: what the screen holds, what
// the terminal is to show and what it shows. The one place that knows how
// they are stored.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "runtime/terminal/Cell.h"

namespace vorn {

// The PC's screen: a grid's size unless it is given another, and the one
// the programs' windows are placed for (see runtime/screen/WindowLayout.h).
inline constexpr int screenRows = 25;
inline constexpr int screenCols = 80;

struct ScreenSize {
  int rows = screenRows;
  int cols = screenCols;
  bool operator==(const ScreenSize&) const = default;
};

// One row of a grid: as many cells as the grid has columns. A row is
// assigned only a row of the same width.
class CellRow {
 public:
  explicit CellRow(int cols = 0, Cell fill = {}) : cells_(static_cast<std::size_t>(cols), fill) {}

  std::size_t size() const { return cells_.size(); }
  Cell& operator[](int col) { return cells_[static_cast<std::size_t>(col)]; }
  const Cell& operator[](int col) const { return cells_[static_cast<std::size_t>(col)]; }
  auto begin() { return cells_.begin(); }
  auto end() { return cells_.end(); }
  auto begin() const { return cells_.begin(); }
  auto end() const { return cells_.end(); }
  void fill(Cell cell) { std::fill(cells_.begin(), cells_.end(), cell); }
  // Cells are equal when their bytes are (see Cell), so a row is compared
  // as one block of bytes: frames compare rows many times each.
  bool operator==(const CellRow& other) const {
    return size() == other.size() && (size() == 0 || std::memcmp(cells_.data(), other.cells_.data(), size() * sizeof(Cell)) == 0);
  }

 private:
  std::vector<Cell> cells_;
};

class CellGrid {
 public:
  CellGrid() : CellGrid(ScreenSize{}) {}
  // Every cell `fill`.
  explicit CellGrid(ScreenSize size, Cell fill = {})
      : size_(size), rows_(static_cast<std::size_t>(size.rows), CellRow(size.cols, fill)) {}

  ScreenSize size() const { return size_; }
  int rows() const { return size_.rows; }
  int cols() const { return size_.cols; }

  CellRow& operator[](int row) { return rows_[static_cast<std::size_t>(row)]; }
  const CellRow& operator[](int row) const { return rows_[static_cast<std::size_t>(row)]; }

  // The same size and the same cells.
  bool operator==(const CellGrid& other) const { return size_ == other.size_ && rows_ == other.rows_; }

 private:
  ScreenSize size_;
  std::vector<CellRow> rows_;
};

}  // namespace vorn
