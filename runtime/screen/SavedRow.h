#pragma once
// A guard that keeps what the status row (the bottom row) holds and puts it
// back however the scope ends: the row under the editor's and the picker's
// key summary. After a resize it goes back on the bottom row, cut or
// blanked to the new width.
#include "runtime/screen/Screen.h"

namespace vorn {

class SavedRow {
 public:
  explicit SavedRow(Screen& screen) : screen_(screen), saved_(screen.cells()[screen.statusRow()]) {}
  ~SavedRow() {
    int row = screen_.statusRow();
    for (int c = 0; c < screen_.cols(); ++c)
      screen_.at(row, c) = c < static_cast<int>(saved_.size()) ? saved_[c] : Cell{};
  }
  SavedRow(const SavedRow&) = delete;
  SavedRow& operator=(const SavedRow&) = delete;

 private:
  Screen& screen_;
  CellRow saved_;
};

}  // namespace vorn
