#include "runtime/terminal/Painter.h"

#include <algorithm>
#include <array>

#include "runtime/core/CodePage437.h"
#include "runtime/terminal/EscapeSequences.h"

namespace vorn {
namespace {

// The PC's colour order (black, blue, green, cyan, red, magenta, brown, grey)
// as ANSI colour numbers.
constexpr std::array<int, 8> ansiColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t blankAttribute = 7;
constexpr std::uint8_t noticeAttribute = 0x70;  // black on grey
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
  forget();
}

std::string Painter::clear() {
  std::string out;
  out.append(esc::csi).append(sgrChange(std::nullopt, blankAttribute)).push_back('m');  // SGR: the blank screen's colours
  out.append(esc::cursorHome);
  out.append(esc::eraseScreen);
  for (auto& row : shown_) row.fill(Cell{' ', blankAttribute});
  attr_ = blankAttribute;
  at_ = ScreenPos{0, 0};
  needsClear_ = false;
  return out;
}

std::string Painter::paint(const CellGrid& cells, ScreenPos cursor, bool cursorVisible, bool synchronized) {
  out_.clear();
  if (needsClear_) out_ = clear();
  paintCells(withNotice(cells));
  placeCursor(cursor, cursorVisible);
  if (synchronized && !out_.empty()) {
    out_.insert(0, esc::beginSynchronizedUpdate);
    out_.append(esc::endSynchronizedUpdate);
  }
  return std::move(out_);
}

int Painter::visibleRows() const { return std::min(rows_, screenRows); }
int Painter::visibleCols() const { return std::min(cols_, screenCols); }

// On a terminal smaller than the screen, what fits is shown and the last
// visible row says why the rest is missing.
CellGrid Painter::withNotice(const CellGrid& cells) const {
  if (rows_ >= screenRows && cols_ >= screenCols) return cells;
  CellGrid target = cells;
  auto& row = target[visibleRows() - 1];
  row.fill(Cell{' ', noticeAttribute});
  for (std::size_t i = 0; i < terminalTooSmallMessage.size() && i < row.size(); ++i)
    row[i].ch = static_cast<std::uint8_t>(terminalTooSmallMessage[i]);
  return target;
}

void Painter::paintCells(const CellGrid& target) {
  for (int row = 0; row < visibleRows(); ++row) {
    for (int col = 0; col < visibleCols(); ++col) {
      Cell cell = target[row][col];
      if (isWideAt(target, row, col)) {
        Cell tail = target[row][col + 1];
        if (cell != shown_[row][col] || tail != shown_[row][col + 1]) {
          moveTo(ScreenPos{row, col});
          writeWide(ScreenPos{row, col}, cell, tail);
        }
        ++col;
        continue;
      }
      // A half without the other shows as a stand-in.
      if (cell.wide) cell = Cell{'?', cell.attr};
      if (cell.wideTail) cell = Cell{' ', cell.attr};
      if (cell == shown_[row][col]) continue;
      moveTo(ScreenPos{row, col});
      writeCell(ScreenPos{row, col}, cell);
    }
  }
}

bool Painter::isWideAt(const CellGrid& cells, int row, int col) {
  return cells[row][col].wide && col + 1 < screenCols && cells[row][col + 1].wideTail;
}

// A cell written over the first half of a wide character blanks its second
// half on the terminal: what shows there is no longer known.
void Painter::overwriting(ScreenPos at) {
  if (isWideAt(shown_, at.row, at.col)) shown_[at.row][at.col + 1] = unknownCell;
}

void Painter::placeCursor(ScreenPos cursor, bool visible) {
  // On a terminal too small the notice covers the last visible row.
  bool tooSmall = rows_ < screenRows || cols_ < screenCols;
  int cursorRows = tooSmall ? visibleRows() - 1 : visibleRows();
  bool inside = cursor.row >= 0 && cursor.row < cursorRows && cursor.col >= 0 && cursor.col < visibleCols();
  if (inside) moveTo(cursor);
  bool show = visible && inside;
  if (cursorShown_ == show) return;
  out_.append(show ? esc::showCursor : esc::hideCursor);
  cursorShown_ = show;
}

void Painter::moveTo(ScreenPos to) {
  if (at_ == to) return;
  if (at_ && at_->row == to.row && to.col > at_->col) {
    if (skipByRewriting(to)) return;
    int gap = to.col - at_->col;
    out_.append(esc::csi);
    if (gap > 1) out_ += std::to_string(gap);
    out_.push_back('C');  // CUF: cursor forward `gap` columns
  } else if (at_ && at_->row == to.row && to.col == 0) {
    out_.append(esc::carriageReturn);
  } else if (at_ && at_->row + 1 == to.row && to.col == 0) {
    out_.append(esc::carriageReturnLineFeed);
  } else if (to.row == 0 && to.col == 0) {
    out_.append(esc::cursorHome);
  } else {
    out_.append(esc::csi).append(std::to_string(to.row + 1)).push_back(';');
    out_.append(std::to_string(to.col + 1)).push_back('H');  // CUP: cursor to row ; column
  }
  at_ = to;
}

// A short run of unchanged cells in the current colours costs fewer bytes
// written again than skipped with a cursor move.
bool Painter::skipByRewriting(ScreenPos to) {
  int from = at_->col;
  if (to.col - from > longestRewrite) return false;
  const auto& row = shown_[to.row];
  for (int col = from; col < to.col; ++col)
    if (row[col].attr != attr_ || row[col].unicode != 0 || row[col].wideTail) return false;
  std::size_t before = out_.size();
  for (int col = from; col < to.col; ++col) appendGlyph(row[col]);
  std::size_t moveLength = esc::csi.size() + 1 + (to.col - from > 1 ? std::to_string(to.col - from).size() : 0);
  if (out_.size() - before > moveLength) {
    out_.resize(before);
    return false;
  }
  at_ = to;
  return true;
}

void Painter::writeCell(ScreenPos at, Cell cell) {
  setAttribute(cell.attr);
  overwriting(at);
  appendGlyph(cell);
  shown_[at.row][at.col] = cell;
  advance(at, 1);
}

// A wide character takes two columns; where the terminal has only one left
// for it, a stand-in shows instead of half a glyph.
void Painter::writeWide(ScreenPos at, Cell head, Cell tail) {
  if (at.col + 1 >= visibleCols()) return writeCell(at, Cell{'?', head.attr});
  setAttribute(head.attr);
  overwriting(at);
  overwriting(ScreenPos{at.row, at.col + 1});
  appendGlyph(head);
  if (!utf8_) out_.push_back('?');  // the stand-in is narrow: one for each half
  shown_[at.row][at.col] = head;
  shown_[at.row][at.col + 1] = tail;
  advance(at, 2);
}

// In the last column the cursor stays where it was, or not, depending on
// the terminal: better not to know.
void Painter::advance(ScreenPos at, int columns) {
  if (at.col + columns < cols_) {
    at_ = ScreenPos{at.row, at.col + columns};
  } else {
    at_.reset();
  }
}

void Painter::setAttribute(std::uint8_t attr) {
  if (attr_ == attr) return;
  out_.append(esc::csi).append(sgrChange(attr_, attr)).push_back('m');  // SGR: colours and blink
  attr_ = attr;
}

// The one place where a cell becomes what the terminal shows: its glyph, so
// that no byte of a text ever reaches the terminal as a control code.
void Painter::appendGlyph(const Cell& cell) {
  if (cell.unicode != 0) {
    if (utf8_)
      cp437::appendUtf8(out_, cell.unicode);
    else
      out_.push_back('?');
  } else if (utf8_) {
    cp437::appendUtf8(out_, cp437::toUnicode(cell.ch));
  } else {
    out_.push_back(cp437::asciiFallback(cell.ch));
  }
}

}  // namespace vorn
