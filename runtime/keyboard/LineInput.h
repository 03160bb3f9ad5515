#pragma once
#include <optional>

#include "runtime/core/CharsetKind.h"
#include "runtime/core/Text.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"

namespace vorn {

inline constexpr std::size_t lineInputMax = 127;

// Echoed line editing at the cursor of the current window: starts empty, at
// most 127 characters, Backspace erases the last, Enter ends (the cursor goes
// to the start of the next row). Esc, or Ctrl-Z on an empty line, fails. The
// line is in `set` and takes what a text in that set takes (in UTF-8 any
// character, as UTF-8); a character it cannot take is refused with the
// text's message on the status row.
std::optional<Text> readConsoleLine(Keyboard& keyboard, Screen& screen, CharsetKind set);

}  // namespace vorn
