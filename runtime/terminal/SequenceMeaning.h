#pragma once
// What a complete CSI or SS3 sequence means: a key, a mouse report, the start
// of a paste, a terminal's answer, or nothing we use (swallowed whole).
#include "runtime/terminal/ControlSequence.h"
#include "runtime/terminal/KeyEvent.h"

namespace vorn {

struct SequenceMeaning {
  enum class What { nothing, key, pasteStart, modeReport, deviceAttributes };
  What what = What::nothing;
  KeyEvent key;            // What::key
  bool supported = false;  // What::modeReport: mode 2026 is supported
};

SequenceMeaning meaningOf(const ControlSequence& seq);

// The old X10 mouse report (ESC [ M and three bytes of button, column, row).
KeyEvent x10MouseEvent(unsigned char button, unsigned char col, unsigned char row);

}  // namespace vorn
