#pragma once
// A guard that names what draws the current window again after a resize
// (see Screen::resize) for as long as the scope lasts, and then gives the
// window back the redraw it had.
#include <functional>
#include <utility>

#include "runtime/screen/Screen.h"

namespace vorn {

class WindowRedraw {
 public:
  WindowRedraw(Screen& screen, std::function<void()> redraw)
      : screen_(screen), level_(screen.programWindowCount()), previous_(screen.replaceRedraw(level_, std::move(redraw))) {}
  ~WindowRedraw() { screen_.replaceRedraw(level_, std::move(previous_)); }
  WindowRedraw(const WindowRedraw&) = delete;
  WindowRedraw& operator=(const WindowRedraw&) = delete;

 private:
  Screen& screen_;
  int level_;
  std::function<void()> previous_;
};

}  // namespace vorn
