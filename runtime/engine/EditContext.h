#pragma once
// What one editor run works on, handed in by its caller rather than taken
// from the platform: the screen it draws on, the keyboard it reads, the
// terminal that reports the mouse, the folders the help file is looked for
// in, in order, and the set names are in (the text's name in the title).
#include <string>
#include <vector>

#include "runtime/core/CharsetKind.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"
#include "runtime/terminal/Terminal.h"

namespace vorn {

struct EditContext {
  Screen& screen;
  Keyboard& keyboard;
  Terminal& terminal;
  std::vector<std::string> helpDirectories;
  CharsetKind nameCharset = CharsetKind::pc;
};

}  // namespace vorn
