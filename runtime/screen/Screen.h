#pragma once
// The 25x80 screen and its stack of windows. The base window is the whole
// screen (number 0, no frame, attribute 7); program windows are numbered
// 1-127. Each window keeps the cells it covers, its attribute and its cursor,
// so that removing it is a restore. All output goes to the current (top)
// window; the terminal is brought up to date by present().
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/CharsetKind.h"
#include "runtime/core/Text.h"
#include "runtime/terminal/Cell.h"
#include "runtime/terminal/Terminal.h"

namespace vorn {

// The row the editor and the picker take for their key summaries.
inline constexpr int statusRow = screenRows - 1;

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
};

class Screen {
 public:
  // `terminal` may be null for tests of the model alone.
  explicit Screen(Terminal* terminal = nullptr);

  // Error 1000 when the window is off the 25x80 screen, framed and smaller
  // than 3x3, or its number is outside 1-127. The frame is a single line in
  // `frameAttribute` (0: no frame), a header centred on its top line with a
  // blank either side (cut at the right to fit between the corners); the
  // interior is blanked in `attribute`, the cursor at its top left.
  void openWindow(int number, std::uint8_t attribute, std::uint8_t frameAttribute,
                  std::string_view header, int row, int col, int height, int width);
  // Restores what the current program window covered; fails when none is open.
  bool removeWindow();
  void clearWindow();
  void setWindowAttribute(std::uint8_t attribute);
  // Wraps at the window's right edge, scrolls at its bottom; LF clears the rest
  // of the row and goes to the start of the next; CR is ignored; TAB moves to
  // the next multiple of 8. The other bytes show as `set` has them (see
  // TextCells.h); a wide character that does not fit in the row's last
  // column leaves it blank and goes to the next row. The cells written, that
  // blank included: what an echo takes back.
  int writeText(std::string_view text, CharsetKind set = CharsetKind::pc);

  // For the editor engine, the picker and line input: the current window's
  // interior, its cursor (relative to the interior) and attribute.
  Rect interior() const;
  ScreenPos cursor() const;
  void gotoXY(int row, int col);
  void gotoXY(WindowPos p) { gotoXY(p.row, p.col); }
  std::uint8_t attribute() const;
  int windowNumber() const;  // 0 for the base window
  int programWindowCount() const;

  // Direct drawing in screen coordinates (outside any window's rules).
  Cell& at(int row, int col) { return cells_[row][col]; }
  const CellGrid& cells() const { return cells_; }
  // `width` cells from `start` on one row: `text` in the terms of `set`, cut
  // to fit, blanks after it.
  void fillRow(ScreenPos start, int width, std::string_view text, std::uint8_t attribute,
               CharsetKind set = CharsetKind::pc);
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  // Sends the changes to the terminal (if any).
  void present();
  // What the terminal shows is unknown (another program wrote to it): the
  // next present sends the whole picture.
  void forgetPresented();

 private:
  struct Window {
    int number = 0;
    Rect outer;
    Rect inner;
    std::uint8_t attribute = 7;
    ScreenPos cursor;         // relative to `inner`
    std::vector<Cell> covered;  // the cells under `outer`, row by row
  };
  Window& current() { return windows_.back(); }
  const Window& current() const { return windows_.back(); }
  void drawFrame(const Rect& outer, std::uint8_t attribute, std::string_view header);
  void putGlyph(Window& w, std::uint8_t ch) { putCell(w, Cell{ch, w.attribute}); }
  void putCell(Window& w, const Cell& cell);
  int putCharacters(Window& w, std::string_view text, CharsetKind set);
  void blankRow(Window& w, int row, int fromCol);
  void lineFeed(Window& w);
  void scrollUp(Window& w);

  Terminal* terminal_;
  CellGrid cells_{};
  std::vector<Window> windows_;  // the base window first, the current one last
  bool cursorVisible_ = true;
  // What went to the terminal last: presented before every key, an unchanged picture costs no paint.
  CellGrid presentedCells_{};
  ScreenPos presentedCursor_;
  bool presentedVisible_ = true;
  bool presentedOnce_ = false;
};

}  // namespace vorn
