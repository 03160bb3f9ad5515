#include "runtime/screen/WindowLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

std::string shown(const Rect& r) {
  return std::to_string(r.top) + "," + std::to_string(r.left) + " " + std::to_string(r.height) + "x" +
         std::to_string(r.width);
}

// The editor's windows as the program places them on the PC screen, and
// where they stand on other screens: the same on 25x80, the editing window
// and the help grown, the others centred, moved and at last cut to fit.
TEST(WindowLayout, WindowsStandForTheScreenTheyAreOn) {
  const Rect editing{0, 0, 24, 80}, save{10, 15, 5, 50}, warning{10, 15, 8, 50}, prompt{9, 10, 4, 60};
  const WindowLayout help{{1, 2, 22, 76}, true, true};
  struct Case {
    ScreenSize size;
    WindowLayout layout;
    Rect placed;
  };
  const Case cases[] = {
      {{25, 80}, layoutOf(editing), editing},
      {{25, 80}, layoutOf(save), save},
      {{25, 80}, layoutOf(warning), warning},
      {{25, 80}, layoutOf(prompt), prompt},
      {{25, 80}, help, help.onPc},
      {{24, 80}, layoutOf(editing), {0, 0, 23, 80}},
      {{24, 80}, layoutOf(save), {9, 15, 5, 50}},
      {{40, 120}, layoutOf(editing), {0, 0, 39, 120}},
      {{40, 120}, layoutOf(save), {17, 35, 5, 50}},
      {{40, 120}, layoutOf(prompt), {16, 30, 4, 60}},
      {{40, 120}, help, {1, 2, 37, 116}},
      {{60, 200}, layoutOf(save), {27, 75, 5, 50}},
      {{20, 60}, layoutOf(save), {7, 5, 5, 50}},
      {{20, 60}, layoutOf(prompt), {6, 0, 4, 60}},
      {{10, 40}, layoutOf(save), {2, 0, 5, 40}},
      {{10, 40}, layoutOf(warning), {1, 0, 8, 40}},
      {{10, 40}, help, {1, 2, 7, 36}},
      // The whole PC screen, its status row with it.
      {{40, 120}, layoutOf({0, 0, 25, 80}), {0, 0, 40, 120}},
      {{10, 40}, layoutOf({24, 0, 1, 80}), {9, 0, 1, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.layout.onPc) + " on " + std::to_string(c.size.cols) + "x" + std::to_string(c.size.rows));
    EXPECT_EQ(shown(placeWindow(c.layout, c.size)), shown(c.placed));
  }
}

}  // namespace
}  // namespace vorn
