#include "runtime/terminal/Painter.h"

#include <algorithm>
#include <array>

#include "runtime/core/CodePage437.h"
#include "runtime/core/Graphemes.h"
#include "runtime/terminal/CellContent.h"
#include "runtime/terminal/ClusterTable.h"
#include "runtime/terminal/EscapeSequences.h"

namespace vorn {
namespace {

// The PC's colour order (black, blue, green, cyan, red, magenta, brown, grey)
// as ANSI colour numbers.
constexpr std::array<int, 8> ansiColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t blankAttribute = 7;
constexpr int longestRewrite = 4;               // cells rewritten rather than skipped

int foregroundCode(std::uint8_t attr) {
  int colour = attr & 0x0F;
  return colour < 8 ? 30 + ansiColour[colour] : 90 + ansiColour[colour - 8];
}
int backgroundCode(std::uint8_t attr) { return 40 + ansiColour[(attr >> 4) & 0x07]; }
bool blinks(std::uint8_t attr) { return (attr & 0x80) != 0; }

void appendParam(std::string& params, int value) {
  if (!params.empty()) params.push_back(';');
  params += std::to_string(value);
}

// CSI with a count that may be left out when it is 1, then `final`.
std::string counted(int count, char final) {
  std::string s(esc::csi);
  if (count != 1) s += std::to_string(count);
  s.push_back(final);
  return s;
}

std::size_t digits(int n) {
  std::size_t count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

std::size_t countedLength(int count) { return esc::csi.size() + (count != 1 ? digits(count) : 0) + 1; }

// CUP: the cursor to `to`; a column 1 or a row and column 1 left out.
std::string cursorPosition(ScreenPos to) {
  if (to.row == 0 && to.col == 0) return std::string(esc::cursorHome);
  std::string s(esc::csi);
  s += std::to_string(to.row + 1);
  if (to.col > 0) s.append(";").append(std::to_string(to.col + 1));
  s.push_back('H');
  return s;
}

std::size_t cursorPositionLength(ScreenPos to) {
  if (to.row == 0 && to.col == 0) return esc::cursorHome.size();
  return esc::csi.size() + digits(to.row + 1) + (to.col > 0 ? 1 + digits(to.col + 1) : 0) + 1;
}

}  // namespace

std::string sgrChange(std::optional<std::uint8_t> from, std::uint8_t to) {
  std::string params;
  if (!from) appendParam(params, 0);
  if (!from || foregroundCode(*from) != foregroundCode(to)) appendParam(params, foregroundCode(to));
  if (!from || backgroundCode(*from) != backgroundCode(to)) appendParam(params, backgroundCode(to));
  if (from ? blinks(*from) != blinks(to) : blinks(to)) appendParam(params, blinks(to) ? 5 : 25);
  return params;
}

void Painter::resize(int rows, int cols) {
  rows_ = rows > 0 ? rows : screenRows;
  cols_ = cols > 0 ? cols : screenCols;
  state_.shown = ShownScreen({rows_, cols_});
  forget();
}

std::string Painter::clear() {
  std::string out;
  out.append(esc::csi).append(sgrChange(std::nullopt, blankAttribute)).push_back('m');  // SGR: the blank screen's colours
  // A scroll region of ours may be left over, or the terminal may have
  // changed it when its size changed.
  if (state_.region) out.append(esc::wholeScreenRegion);
  out.append(esc::cursorHome);
  out.append(esc::eraseScreen);
  state_.shown.fill(Cell{' ', blankAttribute});
  state_.attr = blankAttribute;
  state_.at = ScreenPos{0, 0};
  state_.region.reset();
  state_.saved.reset();
  needsClear_ = false;
  return out;
}

std::string Painter::paint(const CellGrid& cells, ScreenPos cursor, bool cursorVisible, bool synchronized) {
  out_.clear();
  if (needsClear_) out_ = clear();
  // Some terminals restore the cursor's visibility with its position, which
  // may have changed since an earlier frame saved it.
  state_.saved.reset();
  std::vector<bool> changed;
  const CellGrid& frame = frameOf(cells, changed);
  paintFrame(frame, changed, cursor);
  showCursor(cursor, cursorVisible);
  if (synchronized && !out_.empty()) {
    out_.insert(0, esc::beginSynchronizedUpdate);
    out_.append(esc::endSynchronizedUpdate);
  }
  return std::move(out_);
}

// The frame as the terminal is to show it, of the terminal's size and with
// its stand-ins: `cells` itself where they are that already, as nearly
// always; and the rows of it that the terminal does not show, `changed`.
const CellGrid& Painter::frameOf(const CellGrid& cells, std::vector<bool>& changed) {
  if (cells.size() == ScreenSize{rows_, cols_}) {
    changed = changedRows(state_.shown, cells);
    bool standIns = false;  // a row the terminal shows already has its stand-ins
    for (int row = 0; row < rows_ && !standIns; ++row) standIns = changed[row] && hasLoneHalf(cells, row);
    if (!standIns) return cells;
  }
  fitTarget(cells);
  putStandIns(target_);
  changed = changedRows(state_.shown, target_);
  return target_;
}

void Painter::fitTarget(const CellGrid& cells) {
  if (cells.size() == ScreenSize{rows_, cols_}) {
    target_ = cells;
    return;
  }
  target_ = CellGrid(ScreenSize{rows_, cols_}, Cell{' ', blankAttribute});
  int cols = std::min(cols_, cells.cols());
  for (int row = 0; row < std::min(rows_, cells.rows()); ++row)
    std::copy_n(cells[row].begin(), cols, target_[row].begin());
}

// Tries each way of bringing the terminal to `target` (with the rows that
// moved scrolled or not, the cursor's row first or not) from the same start
// and keeps the shortest; of equal ones, the one of lower `preference`. The
// scrolled ways go first: where rows moved they are much the shortest, and a
// way that has grown longer than the best so far is given up.
void Painter::paintFrame(const CellGrid& target, const std::vector<bool>& unscrolled, ScreenPos cursor) {
  struct Way {
    bool scrolled;
    Order order;
    int preference;
  };
  static constexpr std::array<Way, 6> ways = {{{true, Order::topDown, 3},
                                               {true, Order::savedFirst, 4},
                                               {true, Order::cursorRowFirst, 5},
                                               {false, Order::topDown, 0},
                                               {false, Order::savedFirst, 1},
                                               {false, Order::cursorRowFirst, 2}}};
  const std::size_t mark = out_.size();
  std::optional<RowScroll> scroll;
  if (abilities_.scrollRegion) scroll = findRowScroll(state_.shown, target, unscrolled);
  if (scroll && !canScroll(*scroll)) scroll.reset();
  const std::uint8_t scrollBlank = scroll ? commonBlankAttribute(target, *scroll) : blankAttribute;
  // A way changes the rows it paints, and the rows it scrolls: only those
  // go back to the start before the next way.
  std::vector<int> touched;
  for (int row = 0; row < rows_; ++row)
    if (unscrolled[row] || (scroll && row >= scroll->top && row <= scroll->bottom)) touched.push_back(row);
  takeState(start_, state_, touched);
  std::optional<std::vector<bool>> scrolled;  // the rows to paint after the scroll, the same for each order
  std::string best;
  std::optional<int> bestWay;  // its preference
  std::optional<bool> unscrolledLonger;  // than the best scrolled way
  bool tried = false;
  bool sameAsSavedFirst = false;  // the cursor's row first comes out as the cursor saved first, byte for byte in another order
  for (const Way& way : ways) {
    if (way.scrolled && !scroll) continue;
    if (way.order != Order::topDown && !inside(cursor)) continue;
    if (way.order == Order::cursorRowFirst && sameAsSavedFirst) continue;  // as long, and of a later preference
    if (!way.scrolled && bestWay) {
      if (!unscrolledLonger) unscrolledLonger = needsMoreThan(best.size(), start_.shown, target, unscrolled);
      if (*unscrolledLonger) continue;
    }
    if (tried) takeState(state_, start_, touched);
    tried = true;
    out_.resize(mark);
    limit_ = bestWay ? std::optional<std::size_t>(mark + best.size()) : std::nullopt;
    if (way.scrolled) {
      scrollRows(*scroll, scrollBlank, cursor);
      if (!scrolled) scrolled = changedRows(state_.shown, target);
    }
    bool painted = paintRows(target, cursor, way.order, way.scrolled ? *scrolled : unscrolled);
    sameAsSavedFirst = way.order == Order::savedFirst && cursorSavedAfterItsRow_;
    if (!painted) continue;
    placeCursor(cursor);
    std::size_t size = out_.size() - mark;
    if (bestWay && (size > best.size() || (size == best.size() && way.preference > *bestWay))) continue;
    best.assign(out_, mark);
    takeState(best_, state_, touched);
    bestWay = way.preference;
  }
  limit_.reset();
  out_.resize(mark);
  out_ += best;
  takeState(state_, best_, touched);
}

void Painter::takeState(State& to, const State& from, std::span<const int> rows) {
  if (to.shown.rows() == from.shown.rows() && to.shown.cols() == from.shown.cols()) {
    for (int row : rows) to.shown.copyRow(from.shown, row);
  } else {
    to.shown = from.shown;  // the first frame after a resize
  }
  to.attr = from.attr;
  to.at = from.at;
  to.region = from.region;
  to.saved = from.saved;
}

// Without a scroll every cell that differs is written, a byte at least,
// except in rows where characters may be shifted instead: more than `bytes`
// then, for the cells of these rows alone.
bool Painter::needsMoreThan(std::size_t bytes, const ShownScreen& shown, const CellGrid& target,
                            const std::vector<bool>& changed) const {
  std::size_t least = 0;
  for (int row = 0; row < rows_ && least <= bytes; ++row) {
    if (!changed[row]) continue;
    std::size_t differ = 0;
    for (int col = 0; col < cols_; ++col)
      if (!shown.shows(row, col, target[row][col])) ++differ;
    if (differ > 0 && !(canShiftCells(row) && findCellShift(shown, target, row))) least += differ;
  }
  return least > bytes;
}

// The way being tried has grown past the best one found.
bool Painter::overLimit() const { return limit_ && out_.size() > *limit_; }

// The rows of `target` that `shown` does not show.
std::vector<bool> Painter::changedRows(const ShownScreen& shown, const CellGrid& target) const {
  std::vector<bool> changed(static_cast<std::size_t>(rows_));
  for (int row = 0; row < rows_; ++row) changed[row] = !shown.rowShows(row, target[row]);
  return changed;
}

// Top down; or the cursor's row first, from the cursor's column round to
// the column before it, so that the row's last write may leave the cursor
// where it is to be, and the others after it, from where the cursor is
// remembered (with the colours) and restored at the end: remembered right
// after the cursor's row or, where the cursor is already in its place,
// before it.
// Painting a row changes no other, so the rows to paint, `changed`, are
// known at once.
bool Painter::paintRows(const CellGrid& target, ScreenPos cursor, Order order, std::vector<bool> changed) {
  if (order == Order::topDown) {
    for (int row = 0; row < rows_; ++row) {
      if (changed[row]) paintRow(target, row, 0);
      if (overLimit()) return false;
    }
    return true;
  }
  // Saving first needs the cursor in its place; without that this way is the
  // next one, tried on its own.
  bool savedFirst = order == Order::savedFirst;
  cursorSavedAfterItsRow_ = false;
  if (savedFirst && !(abilities_.saveCursor && state_.at == cursor)) return false;
  if (savedFirst) saveCursor();
  if (changed[cursor.row]) paintRow(target, cursor.row, cursor.col);
  changed[cursor.row] = false;
  bool anyChanged = std::find(changed.begin(), changed.end(), true) != changed.end();
  // Saved here, the cursor is where it was saved first: the rest goes the
  // same either way, and the restore too.
  cursorSavedAfterItsRow_ = anyChanged && abilities_.saveCursor && state_.at == cursor;
  if (!savedFirst && cursorSavedAfterItsRow_) saveCursor();
  for (int row = 0; row < rows_; ++row) {
    if (changed[row]) paintRow(target, row, 0);
    if (overLimit()) return false;
  }
  return true;
}

// A row whose characters moved is shifted by the terminal when that comes
// out shorter than writing the cells again.
void Painter::paintRow(const CellGrid& target, int row, int fromCol) {
  std::optional<CellShift> shift;
  if (canShiftCells(row)) shift = findCellShift(state_.shown, target, row);
  if (!shift) {
    paintRowCells(target, row, fromCol);
    return;
  }
  // Painting a row changes that row of what is shown and where the cursor
  // is, nothing else.
  const std::span<const int> only(&row, 1);
  takeState(rowStart_, state_, only);
  const std::size_t mark = out_.size();
  paintRowCells(target, row, fromCol);
  rowWritten_.assign(out_, mark);
  takeState(rowEnd_, state_, only);
  takeState(state_, rowStart_, only);
  out_.resize(mark);
  shiftCells(*shift);
  paintRowCells(target, row, fromCol);
  if (out_.size() - mark >= rowWritten_.size()) {
    out_.resize(mark);
    out_ += rowWritten_;
    takeState(state_, rowEnd_, only);
  }
}

bool Painter::isWideAt(const CellGrid& cells, int row, int col) {
  return cells[row][col].wide && col + 1 < cells.cols() && cells[row][col + 1].wideTail;
}

// A half of a wide character without the other shows as a stand-in, so that
// every comparison with what the terminal shows sees the stand-in.
bool Painter::hasLoneHalf(const CellGrid& cells, int row) {
  bool anyHalf = false;  // a plain loop over the row, quick where no wide character is
  for (const Cell& cell : cells[row]) anyHalf |= cell.wide | cell.wideTail;
  if (!anyHalf) return false;
  for (int col = 0; col < cells.cols(); ++col) {
    if (isWideAt(cells, row, col)) {
      ++col;
    } else if (cells[row][col].wide || cells[row][col].wideTail) {
      return true;
    }
  }
  return false;
}

void Painter::putStandIns(CellGrid& cells) const {
  for (int row = 0; row < cells.rows(); ++row) {
    if (state_.shown.rowShows(row, cells[row]) || !hasLoneHalf(cells, row)) continue;
    for (int col = 0; col < cells.cols(); ++col) {
      Cell& cell = cells[row][col];
      if (isWideAt(cells, row, col)) {
        ++col;
      } else if (cell.wide) {
        cell = Cell{'?', cell.attr};
      } else if (cell.wideTail) {
        cell = Cell{' ', cell.attr};
      }
    }
  }
}

// A cell written over either half of a wide character blanks the other half
// on the terminal: what shows there is no longer known.
void Painter::overwriting(ScreenPos at) {
  const ShownScreen& shown = state_.shown;
  auto wideAt = [&shown, &at](int col) {
    return col >= 0 && col + 1 < shown.cols() && shown.known(at.row, col) && shown.known(at.row, col + 1) &&
           shown.at(at.row, col).wide && shown.at(at.row, col + 1).wideTail;
  };
  if (wideAt(at.col)) state_.shown.forget(at.row, at.col + 1);
  if (wideAt(at.col - 1)) state_.shown.forget(at.row, at.col - 1);
}

// From `fromCol` round to the column before it; then once more over the
// cells that became unknown behind the round, where a cluster written late
// in it may have spread.
void Painter::paintRowCells(const CellGrid& target, int row, int fromCol) {
  for (int i = 0; i < cols_; ++i) {
    int col = (fromCol + i) % cols_;
    // Most cells of a row painted show already; a wide one is looked at whole.
    if (!target[row][col].wide && state_.shown.shows(row, col, target[row][col])) continue;
    paintCell(target, row, col);
  }
  for (int col = 0; col < cols_; ++col)
    if (!state_.shown.known(row, col)) paintCell(target, row, col);
}

void Painter::paintCell(const CellGrid& target, int row, int col) {
  Cell cell = target[row][col];
  // A wide character's second half goes out with its first.
  if (col > 0 && isWideAt(target, row, col - 1)) return;
  if (isWideAt(target, row, col)) {
    Cell tail = target[row][col + 1];
    if (state_.shown.shows(row, col, cell) && state_.shown.shows(row, col + 1, tail)) return;
    moveTo(ScreenPos{row, col});
    writeWide(ScreenPos{row, col}, cell, tail);
    return;
  }
  if (state_.shown.shows(row, col, cell)) return;
  moveTo(ScreenPos{row, col});
  writeCell(ScreenPos{row, col}, cell);
}

void Painter::placeCursor(ScreenPos cursor) {
  if (!inside(cursor) || state_.at == cursor) return;
  if (state_.saved && state_.saved->at == cursor && route(cursor).length > esc::restoreCursor.size()) {
    restoreCursor();
    return;
  }
  moveTo(cursor);
}

void Painter::showCursor(ScreenPos cursor, bool visible) {
  bool show = visible && inside(cursor);
  if (cursorShown_ == show) return;
  out_.append(show ? esc::showCursor : esc::hideCursor);
  cursorShown_ = show;
}

// A scroll region covers whole rows, so the cells of the rows that come in
// (a window's frame among them) are written afterwards like any other. The
// region stays set for the next scroll; it is given back with the terminal.
bool Painter::canScroll(const RowScroll& scroll) const {
  return abilities_.saveCursor && (scroll.lines > 0 || abilities_.insertLines);
}

void Painter::scrollRows(const RowScroll& scroll, std::uint8_t incomingBlanks, ScreenPos cursor) {
  // The rows that come in are blank in the current colours: those of most
  // of their blanks to be, so that those need not be written.
  if (abilities_.backColourErase) setAttribute(incomingBlanks);
  setRegion(scroll.top, scroll.bottom);
  if (scroll.lines > 0) {
    // LF at the region's bottom scrolls it up, the cursor staying put.
    if (!state_.at || state_.at->row != scroll.bottom)
      moveTo(ScreenPos{scroll.bottom, cursor.row == scroll.bottom ? cursor.col : 0});
    for (int i = 0; i < scroll.lines; ++i) out_.append(esc::lineFeed);
  } else {
    // Lines inserted at the region's top push it down; terminals differ on
    // the column the cursor is left in.
    if (!state_.at || state_.at->row != scroll.top) moveTo(ScreenPos{scroll.top, 0});
    out_.append(counted(-scroll.lines, 'L'));  // IL: insert lines
    state_.at = ScreenPos{scroll.top, unknownColumn};
  }
  state_.shown.scroll(scroll.top, scroll.bottom, scroll.lines, blankCell());
}

std::uint8_t Painter::commonBlankAttribute(const CellGrid& target, const RowScroll& scroll) {
  int first = scroll.lines > 0 ? scroll.bottom - scroll.lines + 1 : scroll.top;
  int end = scroll.lines > 0 ? scroll.bottom + 1 : scroll.top - scroll.lines;
  std::array<int, 256> blanks{};
  for (int row = first; row < end; ++row)
    for (const Cell& cell : target[row])
      if (cell.ch == ' ' && cell.unicode == 0 && !cell.wideTail) ++blanks[cell.attr & 0x7F];
  return static_cast<std::uint8_t>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
}

void Painter::setRegion(int top, int bottom) {
  Region wanted{top, bottom};
  bool whole = top == 0 && bottom == rows_ - 1;
  if (state_.region ? *state_.region == wanted : whole) return;
  if (whole) {
    out_.append(esc::wholeScreenRegion);
  } else {
    out_.append(esc::csi).append(std::to_string(top + 1)).push_back(';');
    out_.append(std::to_string(bottom + 1)).push_back('r');  // DECSTBM: the scroll region
  }
  state_.region = wanted;
  state_.at = ScreenPos{0, 0};  // DECSTBM homes the cursor
}

int Painter::regionBottom() const { return state_.region ? state_.region->bottom : rows_ - 1; }

// Inserting and deleting characters moves every cell up to the terminal's
// right margin, which is the frame's last column. Outside the scroll region
// terminals (xterm, libvterm) ignore both.
bool Painter::canShiftCells(int row) const {
  bool inRegion = !state_.region || (row >= state_.region->top && row <= state_.region->bottom);
  return abilities_.insertChars && abilities_.deleteChars && inRegion;
}

// The cells between the shift's columns move; those to the right of them
// must stay, so the terminal is told to delete (insert) as many at the
// other end as it inserts (deletes), and the cells that come in are written
// afterwards.
void Painter::shiftCells(const CellShift& shift) {
  int count = shift.cells > 0 ? shift.cells : -shift.cells;
  int otherEnd = shift.last + 1 - count;
  bool keepRight = shift.last < cols_ - 1;
  if (shift.cells > 0) {
    ScreenPos first{shift.row, shift.first};
    bool back = keepRight && abilities_.saveCursor && state_.at == first;
    if (back) saveCursor();
    if (keepRight) deleteCells(shift.row, otherEnd, count);
    if (back) {
      restoreCursor();
    } else {
      moveTo(first);
    }
    insertCells(shift.row, shift.first, count);
  } else {
    deleteCells(shift.row, shift.first, count);
    if (keepRight) insertCells(shift.row, otherEnd, count);
  }
}

void Painter::deleteCells(int row, int col, int count) {
  moveTo(ScreenPos{row, col});
  out_.append(counted(count, 'P'));  // DCH: delete characters
  state_.shown.deleteCells(row, col, count, blankCell());
}

void Painter::insertCells(int row, int col, int count) {
  moveTo(ScreenPos{row, col});
  out_.append(counted(count, '@'));  // ICH: insert blank characters
  state_.shown.insertCells(row, col, count, blankCell());
}

// What the terminal puts where it scrolls or shifts cells in: blanks in the
// current colours (without blinking) where it says so; otherwise colours of
// its own.
std::optional<Cell> Painter::blankCell() const {
  if (!abilities_.backColourErase || !state_.attr) return std::nullopt;
  return Cell{' ', static_cast<std::uint8_t>(*state_.attr & 0x7F)};
}

void Painter::saveCursor() {
  out_.append(esc::saveCursor);
  state_.saved = Saved{*state_.at, state_.attr};
}

void Painter::restoreCursor() {
  out_.append(esc::restoreCursor);
  state_.at = state_.saved->at;
  state_.attr = state_.saved->attr;
}

bool Painter::inside(ScreenPos pos) const {
  return pos.row >= 0 && pos.row < rows_ && pos.col >= 0 && pos.col < cols_;
}

void Painter::moveTo(ScreenPos to) {
  if (state_.at == to) return;
  Move move = route(to);
  if (state_.at && state_.at->row == to.row && state_.at->col != unknownColumn && to.col > state_.at->col &&
      countsOn(to) && skipByRewriting(to, move.length))
    return;
  appendMove(move, to);
  state_.at = to;
}

// Whether the cursor's column may be counted on to get to `to` by a
// relative move. A terminal may measure some characters otherwise than the
// painter does even among those of steady width (in a setting that makes
// Greek or CJK punctuation wide), so the last column, where a window's right
// frame stands, is reached that way only over PC glyphs (or ASCII
// stand-ins); otherwise at an absolute position.
bool Painter::countsOn(ScreenPos to) const {
  if (to.col != lastColumn() || !utf8_) return true;
  for (int col = 0; col < state_.at->col; ++col)
    if (state_.shown.at(to.row, col).unicode != 0) return false;
  return true;
}

// The shortest way the terminal's cursor gets to `to`; of equal ones, the
// first considered.
Painter::Move Painter::route(ScreenPos to) const {
  using Kind = Move::Kind;
  Move best{Kind::position, 0, cursorPositionLength(to)};
  auto consider = [&best](Kind kind, int count, std::size_t length) {
    if (length < best.length) best = Move{kind, count, length};
  };
  const auto& at = state_.at;
  if (!at) return best;
  bool colKnown = at->col != unknownColumn;
  bool relative = colKnown && countsOn(to);
  if (at->row == to.row) {
    if (relative && to.col > at->col) consider(Kind::forward, to.col - at->col, countedLength(to.col - at->col));
    if (to.col == 0) consider(Kind::carriageReturn, 0, esc::carriageReturn.size());
    if (relative && to.col < at->col && abilities_.cursorBack)
      consider(Kind::back, at->col - to.col, countedLength(at->col - to.col));
    if (abilities_.columnAddress) consider(Kind::column, to.col + 1, countedLength(to.col + 1));
    if (to.col > 0) consider(Kind::returnForward, to.col, esc::carriageReturn.size() + countedLength(to.col));
    if (relative && to.col > at->col && abilities_.tabs)
      if (std::optional<int> tabs = tabsTo(at->col, to.col))
        consider(Kind::tabs, *tabs, static_cast<std::size_t>(*tabs) * esc::tab.size());
  } else if (at->row + 1 == to.row && at->row != regionBottom()) {
    // Not from the scroll region's bottom: there a line feed scrolls.
    if (to.col == 0) consider(Kind::returnLineFeed, 0, esc::carriageReturnLineFeed.size());
    if (relative && to.col == at->col) consider(Kind::lineFeed, 0, esc::lineFeed.size());
  }
  return best;
}

void Painter::appendMove(const Move& move, ScreenPos to) {
  switch (move.kind) {
    case Move::Kind::position: out_ += cursorPosition(to); break;
    case Move::Kind::forward: out_ += counted(move.count, 'C'); break;  // CUF: forward
    case Move::Kind::back: out_ += counted(move.count, 'D'); break;     // CUB: back
    case Move::Kind::column: out_ += counted(move.count, 'G'); break;   // CHA: to the column
    case Move::Kind::carriageReturn: out_ += esc::carriageReturn; break;
    case Move::Kind::returnForward: out_.append(esc::carriageReturn).append(counted(move.count, 'C')); break;
    case Move::Kind::tabs:
      for (int i = 0; i < move.count; ++i) out_ += esc::tab;
      break;
    case Move::Kind::returnLineFeed: out_ += esc::carriageReturnLineFeed; break;
    case Move::Kind::lineFeed: out_ += esc::lineFeed; break;
  }
}

// How many tabs take the cursor from column `from` to `to` exactly, if any
// do: they stop at every 8th column and at the last.
std::optional<int> Painter::tabsTo(int from, int to) const {
  int tabs = 0;
  int col = from;
  while (col < to) {
    col = std::min((col / tabWidth + 1) * tabWidth, cols_ - 1);
    ++tabs;
  }
  if (col != to) return std::nullopt;
  return tabs;
}

// A short run of unchanged cells in the current colours costs fewer bytes
// written again than skipped with a cursor move.
bool Painter::skipByRewriting(ScreenPos to, std::size_t moveLength) {
  int from = state_.at->col;
  if (to.col - from > longestRewrite) return false;
  for (int col = from; col < to.col; ++col)
    if (!state_.shown.known(to.row, col) || state_.shown.at(to.row, col).attr != state_.attr ||
        state_.shown.at(to.row, col).unicode != 0 || state_.shown.at(to.row, col).wideTail)
      return false;
  std::size_t before = out_.size();
  for (int col = from; col < to.col; ++col) appendGlyph(state_.shown.at(to.row, col), col);
  if (out_.size() - before > moveLength) {
    out_.resize(before);
    return false;
  }
  state_.at = to;
  return true;
}

void Painter::writeCell(ScreenPos at, Cell cell) {
  setAttribute(cell.attr);
  overwriting(at);
  appendGlyph(cell, at.col);
  state_.shown.set(at.row, at.col, cell);
  advance(at, 1, cell);
}

// A wide character takes two columns; where the terminal has only one left
// for it, a stand-in shows instead of half a glyph.
void Painter::writeWide(ScreenPos at, Cell head, Cell tail) {
  if (at.col + 1 >= cols_) return writeCell(at, Cell{'?', head.attr});
  setAttribute(head.attr);
  overwriting(at);
  overwriting(ScreenPos{at.row, at.col + 1});
  appendGlyph(head, at.col);
  if (!utf8_) out_.push_back('?');  // the stand-in is narrow: one for each half
  state_.shown.set(at.row, at.col, head);
  state_.shown.set(at.row, at.col + 1, tail);
  advance(at, 2, head);
}

// Where the cursor went is trusted after a character whose width every
// terminal agrees on, or an ASCII stand-in (into the last column, as far as
// countsOn says). After any other character the next cell is placed afresh;
// and a cluster that the terminal may have laid out as one glyph after
// another may have covered the cells after it, so those are unknown. (Past
// the last column the cursor stays in its row, wrapping being off, but
// whether on that column or past it depends on the terminal.)
void Painter::advance(ScreenPos at, int columns, const Cell& cell) {
  int next = at.col + columns;
  state_.at = ScreenPos{at.row, next};
  bool trusted = next <= lastColumn() && (!utf8_ || hasSteadyWidth(cell)) && countsOn(*state_.at);
  if (!trusted) state_.at->col = unknownColumn;
  if (!utf8_ || !isClusterCode(cell.unicode)) return;
  int spreadEnd = std::min(at.col + clusterSpread(cell.unicode), cols_);
  for (int col = next; col < spreadEnd; ++col) state_.shown.forget(at.row, col);
}

void Painter::setAttribute(std::uint8_t attr) {
  if (state_.attr == attr) return;
  out_.append(esc::csi).append(sgrChange(state_.attr, attr)).push_back('m');  // SGR: colours and blink
  state_.attr = attr;
}

// The one place where a cell becomes what the terminal shows: its glyph, so
// that no byte of a text ever reaches the terminal as a control code. A
// cluster that a terminal laying out its code points one by one would take
// past the right margin goes out as its first code point: the terminal
// would put the rest on the next row (libvterm does, wrapping off or not),
// scrolling at the bottom.
void Painter::appendGlyph(const Cell& cell, int col) {
  if (cell.unicode == 0 && cell.ch >= 0x20 && cell.ch < 0x7F) {
    out_.push_back(static_cast<char>(cell.ch));  // printable ASCII, the PC glyph and its stand-in alike: most cells
  } else if (!utf8_) {
    out_.push_back(cell.unicode != 0 ? '?' : cp437::asciiFallback(cell.ch));
  } else if (isClusterCode(cell.unicode) && col + clusterSpread(cell.unicode) > cols_) {
    std::string_view cluster = clusterText(cell.unicode);
    out_.append(cluster.substr(0, firstCodePoint(cluster).length));
  } else {
    appendCellUtf8(out_, cell);
  }
}

}  // namespace vorn
