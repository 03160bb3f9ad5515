#pragma once
// What the PC keyboard gives for a key the terminal names: the scan code of a
// function or cursor key with its modifiers, or the character of a typed
// code point.
#include <cstdint>

#include "runtime/terminal/KeyEvent.h"

namespace vorn {

enum class PcKey : std::uint8_t {
  up, down, left, right, home, end, pgUp, pgDn, ins, del, shiftTab,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The xterm modifier parameter: 1 plus a bit each for Shift, Alt and Ctrl
// (and Meta, taken as Alt).
Modifiers modifiersFromParam(int param);

KeyEvent pcKeyEvent(PcKey key, Modifiers mods);

// A byte as typed on its own: LF is Enter (13), DEL is Backspace (8), NUL is
// Ctrl-@ (extended 3).
KeyEvent plainByteKey(std::uint8_t byte);

// A code point reported with modifiers (Alt-letter, Ctrl-letter, Shift-Tab).
KeyEvent codePointKey(char32_t c, Modifiers mods);

}  // namespace vorn
