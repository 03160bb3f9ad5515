#pragma once
// Turns the difference between the last frame and the next into the bytes
// for the terminal: only the changed cells, with as few cursor moves and
// colour changes as will do. Pure: no I/O, so it is tested in memory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/terminal/Cell.h"

namespace vorn {

// Shown on the last visible row when the terminal is smaller than the screen.
inline constexpr std::string_view terminalTooSmallMessage = "Terminal too small: 80x25 needed";

// Stands in the picture shown for a cell whose content the terminal lost;
// equal to no cell of a frame, so it is always written again.
inline constexpr Cell unknownCell{0, 0, true, 0xFFFFFFFF, true};

class Painter {
 public:
  // `utf8`: glyphs go out as UTF-8; otherwise as their ASCII stand-ins.
  explicit Painter(bool utf8) : utf8_(utf8) {}

  // The terminal's size; what it shows is forgotten.
  void resize(int rows, int cols);
  // What the terminal shows is unknown: the next frame starts with a clear
  // and sets the cursor's visibility again.
  void forget() {
    needsClear_ = true;
    cursorShown_.reset();
  }

  // The bytes that clear the terminal to the blank screen (attribute 7);
  // afterwards the painter knows the terminal shows exactly that.
  std::string clear();

  // The bytes that turn what the terminal shows into `cells`, with the
  // cursor at `cursor`; empty when nothing changed. `synchronized` wraps
  // them in a synchronized update.
  std::string paint(const CellGrid& cells, ScreenPos cursor, bool cursorVisible, bool synchronized);

 private:
  bool utf8_;
  int rows_ = screenRows;
  int cols_ = screenCols;
  bool needsClear_ = false;
  CellGrid shown_{};
  std::optional<std::uint8_t> attr_;  // the colours the terminal writes with; unknown at first
  std::optional<ScreenPos> at_;       // where the terminal's cursor is; unknown at first
  std::optional<bool> cursorShown_;
  std::string out_;

  int visibleRows() const;
  int visibleCols() const;
  CellGrid withNotice(const CellGrid& cells) const;
  void paintCells(const CellGrid& target);
  void placeCursor(ScreenPos cursor, bool visible);
  void moveTo(ScreenPos to);
  bool skipByRewriting(ScreenPos to);
  void writeCell(ScreenPos at, Cell cell);
  void writeWide(ScreenPos at, Cell head, Cell tail);
  void overwriting(ScreenPos at);
  void advance(ScreenPos at, int columns);
  static bool isWideAt(const CellGrid& cells, int row, int col);
  void setAttribute(std::uint8_t attr);
  void appendGlyph(const Cell& cell);
};

// The SGR parameters that change the colours from `from` (unknown: from
// scratch, with a reset) to `to`, e.g. "0;37;40" or "31".
std::string sgrChange(std::optional<std::uint8_t> from, std::uint8_t to);

}  // namespace vorn
