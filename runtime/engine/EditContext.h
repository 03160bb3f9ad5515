#pragma once
// What one editor run works on, handed in by its caller rather than taken
// from the platform: the screen it draws on, the keyboard it reads, the
// terminal that reports the mouse, and the folders the help file is looked
// for in, in order.
#include <string>
#include <vector>

#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"
#include "runtime/terminal/Terminal.h"

namespace vorn {

struct EditContext {
  Screen& screen;
  Keyboard& keyboard;
  Terminal& terminal;
  std::vector<std::string> helpDirectories;
};

}  // namespace vorn
