#pragma once
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"

namespace vorn {

inline constexpr std::size_t lineInputMax = 127;

// Echoed line editing at the cursor of the current window: starts empty, at
// most 127 characters, Backspace erases, Enter ends (the cursor goes to the
// start of the next row). Esc, or Ctrl-Z on an empty line, fails.
std::optional<Text> readConsoleLine(Keyboard& keyboard, Screen& screen);

}  // namespace vorn
