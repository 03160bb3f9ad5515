#pragma once
// A guard that keeps what one screen row holds and puts it back however the
// scope ends: the status row under the editor's and the picker's key summary.
#include <array>

#include "runtime/screen/Screen.h"

namespace vorn {

class SavedRow {
 public:
  SavedRow(Screen& screen, int row) : screen_(screen), row_(row) {
    for (int c = 0; c < screenCols; ++c) saved_[c] = screen_.at(row_, c);
  }
  ~SavedRow() {
    for (int c = 0; c < screenCols; ++c) screen_.at(row_, c) = saved_[c];
  }
  SavedRow(const SavedRow&) = delete;
  SavedRow& operator=(const SavedRow&) = delete;

 private:
  Screen& screen_;
  int row_;
  std::array<Cell, screenCols> saved_;
};

}  // namespace vorn
