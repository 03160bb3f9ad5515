#pragma once
// Turns the difference between the last frame and the next into the bytes
// for the terminal: only the changed cells, with as few cursor moves and
// colour changes as will do, and where the terminal can, rows it scrolls and
// characters it shifts itself. Pure: no I/O, so it is tested in memory.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/terminal/CellGrid.h"
#include "runtime/terminal/CellShift.h"
#include "runtime/terminal/RowScroll.h"
#include "runtime/terminal/ShownScreen.h"
#include "runtime/terminal/DrawingAbilities.h"

namespace vorn {

class Painter {
 public:
  // `utf8`: glyphs go out as UTF-8; otherwise as their ASCII stand-ins.
  explicit Painter(bool utf8, DrawingAbilities abilities = {}) : utf8_(utf8), abilities_(abilities) {}

  // The terminal's size; what it shows is forgotten. A frame of another
  // size (the screen not yet laid out again) is shown as far as it fits,
  // blank beyond it.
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
  // Where the terminal's cursor is: the column may be unknown (after the
  // last column was written) while the row is known.
  static constexpr int unknownColumn = -1;
  struct Saved {
    ScreenPos at;
    std::optional<std::uint8_t> attr;
  };
  struct Region {
    int top = 0;
    int bottom = 0;
    bool operator==(const Region&) const = default;
  };
  // Everything the painter knows of the terminal.
  struct State {
    ShownScreen shown;                 // what the terminal shows: a frame sends only what differs
    std::optional<std::uint8_t> attr;  // the colours the terminal writes with; unknown at first
    std::optional<ScreenPos> at;       // unknown at first
    std::optional<Region> region;      // the scroll region's rows; none: the whole screen
    std::optional<Saved> saved;        // what a cursor restore goes back to, within a frame
  };
  // A way to move the terminal's cursor, weighed by its length before any
  // of it is written.
  struct Move {
    enum class Kind { position, forward, back, column, carriageReturn, returnForward, tabs, returnLineFeed, lineFeed };
    Kind kind = Kind::position;
    int count = 0;  // columns, the column (1 first) or tabs
    std::size_t length = 0;
  };
  // The order a frame's rows go out in; the cheapest way is taken.
  enum class Order { topDown, savedFirst, cursorRowFirst };

  bool utf8_;
  DrawingAbilities abilities_;
  int rows_ = screenRows;
  int cols_ = screenCols;
  bool needsClear_ = false;
  State state_;
  // Where each way of painting a frame starts, and the best one's end; and
  // the same for the two ways of painting a row. Only the rows that a frame
  // changes are copied between them and state_, and they are kept between
  // frames so that their cells are not allocated each time.
  State start_;
  State best_;
  State rowStart_;
  State rowEnd_;
  std::string rowWritten_;
  std::optional<bool> cursorShown_;
  CellGrid target_;  // the frame being painted where it is not the one given, kept so that its cells are not allocated each time
  std::string out_;
  std::optional<std::size_t> limit_;  // the length of out_ past which the way being tried is given up
  bool cursorSavedAfterItsRow_ = false;  // the cursor's row painted first left the cursor in its place, to be saved

  const CellGrid& frameOf(const CellGrid& cells, std::vector<bool>& changed);
  void fitTarget(const CellGrid& cells);
  int lastColumn() const { return cols_ - 1; }

  // `unscrolled`: the rows of `target` that the terminal does not show.
  void paintFrame(const CellGrid& target, const std::vector<bool>& unscrolled, ScreenPos cursor);
  std::vector<bool> changedRows(const ShownScreen& shown, const CellGrid& target) const;
  // False when the way was given up as longer than the best so far.
  bool paintRows(const CellGrid& target, ScreenPos cursor, Order order, std::vector<bool> changed);
  bool overLimit() const;
  // `changed`: the rows of `target` that `shown` does not show.
  bool needsMoreThan(std::size_t bytes, const ShownScreen& shown, const CellGrid& target,
                     const std::vector<bool>& changed) const;
  void paintRow(const CellGrid& target, int row, int fromCol);
  void paintRowCells(const CellGrid& target, int row, int fromCol);
  void paintCell(const CellGrid& target, int row, int col);
  // `to` takes what `from` shows in `rows` (of the same size; all of it
  // otherwise), and where its cursor is, its colours, region and saved cursor.
  static void takeState(State& to, const State& from, std::span<const int> rows);
  void placeCursor(ScreenPos cursor);
  void showCursor(ScreenPos cursor, bool visible);

  bool canScroll(const RowScroll& scroll) const;
  // `incomingBlanks`: the colours of most blanks of the rows that come in.
  void scrollRows(const RowScroll& scroll, std::uint8_t incomingBlanks, ScreenPos cursor);
  static std::uint8_t commonBlankAttribute(const CellGrid& target, const RowScroll& scroll);
  void setRegion(int top, int bottom);
  int regionBottom() const;
  bool canShiftCells(int row) const;
  void shiftCells(const CellShift& shift);
  void deleteCells(int row, int col, int count);
  void insertCells(int row, int col, int count);
  std::optional<Cell> blankCell() const;
  void saveCursor();
  void restoreCursor();

  bool inside(ScreenPos pos) const;
  void moveTo(ScreenPos to);
  bool countsOn(ScreenPos to) const;
  Move route(ScreenPos to) const;
  void appendMove(const Move& move, ScreenPos to);
  std::optional<int> tabsTo(int from, int to) const;
  bool skipByRewriting(ScreenPos to, std::size_t moveLength);
  void writeCell(ScreenPos at, Cell cell);
  void writeWide(ScreenPos at, Cell head, Cell tail);
  void overwriting(ScreenPos at);
  void advance(ScreenPos at, int columns, const Cell& cell);
  static bool isWideAt(const CellGrid& cells, int row, int col);
  static bool hasLoneHalf(const CellGrid& cells, int row);
  void putStandIns(CellGrid& cells) const;
  void setAttribute(std::uint8_t attr);
  void appendGlyph(const Cell& cell, int col);
};

// The SGR parameters that change the colours from `from` (unknown: from
// scratch, with a reset) to `to`, e.g. "0;37;40" or "31".
std::string sgrChange(std::optional<std::uint8_t> from, std::uint8_t to);

}  // namespace vorn
