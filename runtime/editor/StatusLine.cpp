/*
 * Borrows one screen row: the constructor copies its cells, show() overwrites them and the
 * destructor puts them back, so the screen must outlive the object.
 */
#include "runtime/editor/StatusLine.h"

namespace vorn {

std::string_view keySummary() {
  return " F1 Help  F10 Save+exit  Esc Quit  Ctrl-F Find  Ctrl-R Replace  Ctrl-Z Undo";
}

std::string_view markSummary() {
  return " Mark on: movement selects   Ctrl-X Cut  Ctrl-C Copy  Del Delete  F4 Mark off";
}

StatusLine::StatusLine(Screen& screen) : screen_(screen) {
  for (int c = 0; c < screenCols; ++c) saved_[c] = screen_.at(statusRow, c);
}

StatusLine::~StatusLine() {
  for (int c = 0; c < screenCols; ++c) screen_.at(statusRow, c) = saved_[c];
}

void StatusLine::show(std::string_view text) {
  for (int c = 0; c < screenCols; ++c) {
    // A text longer than the row is cut off, a shorter one is padded with blanks.
    std::uint8_t ch = c < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[c]) : ' ';
    screen_.at(statusRow, c) = Cell{ch, statusAttribute};
  }
}

}  // namespace vorn
