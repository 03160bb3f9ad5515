#include "runtime/keyboard/LineInput.h"

namespace vorn {

namespace {

constexpr char backspace = 8;
constexpr char enter = 13;

// Takes the last character off the screen: the cell before the cursor, which
// is the last column of the row above when the echo had wrapped.
void eraseLastEcho(Screen& screen) {
  ScreenPos at = screen.cursor();
  Rect inner = screen.interior();
  if (at.col > 0) {
    --at.col;
  } else if (at.row > 0) {
    --at.row;
    at.col = inner.width - 1;
  } else {
    return;  // scrolled out of the window: nothing left to erase
  }
  screen.at(inner.top + at.row, inner.left + at.col) = {' ', screen.attribute()};
  screen.gotoXY(at.row, at.col);
}

bool isPrintable(char c) { return static_cast<unsigned char>(c) >= ' '; }

}  // namespace

std::optional<Text> readConsoleLine(Keyboard& keyboard, Screen& screen) {
  Text line;
  while (true) {
    std::optional<char> key = keyboard.readChar();
    if (!key) {  // Ctrl-Z
      if (line.empty()) return std::nullopt;
      continue;
    }
    switch (*key) {
      case 0:  // an extended key: its second code is taken and ignored
        keyboard.readChar();
        break;
      case enter:
        screen.writeText("\n");
        return line;
      case escKey:
        return std::nullopt;
      case backspace:
        if (!line.empty()) {
          line.pop_back();
          eraseLastEcho(screen);
        }
        break;
      default:
        if (isPrintable(*key) && line.size() < lineInputMax) {
          line += *key;
          screen.writeText(std::string_view(&*key, 1));
        }
    }
  }
}

}  // namespace vorn
