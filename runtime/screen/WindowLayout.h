#pragma once
// Where a window stands on a screen of any size. Programs place their
// windows as on the PC's 25x80 screen; on another size a window keeps its
// size and its place relative to the screen's centre, or, where it reaches
// across the PC screen, keeps its distances to the edges and so grows with
// the screen. On 25x80 every window stands where it was placed.
#include "runtime/terminal/CellGrid.h"

namespace vorn {

// A rectangle in screen coordinates.
struct Rect {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;

  // The one conversion between positions in the rectangle and on the screen.
  ScreenPos toScreen(WindowPos p) const { return {top + p.row, left + p.col}; }
  WindowPos toWindow(ScreenPos p) const { return {p.row - top, p.col - left}; }
  bool contains(WindowPos p) const { return p.row >= 0 && p.row < height && p.col >= 0 && p.col < width; }
  bool operator==(const Rect&) const = default;
};

// The row the editor and the picker take for their key summaries, messages
// and questions on the PC screen; on any screen it is the bottom row.
inline constexpr int pcStatusRow = screenRows - 1;

// The smallest screen the windows are laid out on; a smaller terminal is
// asked to grow (see Screen).
inline constexpr ScreenSize smallestScreen{10, 40};

struct WindowLayout {
  Rect onPc;               // where the window stands on the 25x80 screen
  bool growsWide = false;  // keeps its left and right margins; otherwise its width, centred
  bool growsHigh = false;  // keeps its top and bottom margins; otherwise its height, centred
};

// A window as wide as the PC screen grows with the screen's width; one from
// its top row down to the status row or the bottom, with its height.
WindowLayout layoutOf(const Rect& onPc);

// The window's place on a screen of `size`: moved (or at last cut) to fit
// on it, and kept off the bottom row where it kept off the status row of
// the PC screen.
Rect placeWindow(const WindowLayout& layout, ScreenSize size);

}  // namespace vorn
