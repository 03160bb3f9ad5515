/*
 * Supplies the key summaries and draws a message across the whole status row; saved_ takes the row
 * at construction, so before show first overwrites it.
 */
#include "runtime/engine/StatusLine.h"

namespace vorn {

std::string_view keySummary() {
  return " F1 Help  F10 Save+exit  Esc Quit  ^F Find  ^R Replace  ^Z Undo  ^K Line ends";
}

std::string_view markSummary() {
  return " Mark on: movement selects   Ctrl-X Cut  Ctrl-C Copy  Del Delete  F4 Mark off";
}

StatusLine::StatusLine(Screen& screen) : screen_(screen), saved_(screen) {}

void StatusLine::show(std::string_view text, CharsetKind set) {
  screen_.fillRow({screen_.statusRow(), 0}, screen_.cols(), text, statusAttribute, set);
}

}  // namespace vorn
