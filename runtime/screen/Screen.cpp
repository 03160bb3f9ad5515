/*
 * Keeps one grid of cells for the whole screen and a stack of windows that draw straight into it,
 * so what a window shows lives in that grid or in the covered cells of a window above it. Opening
 * a window saves the cells it will cover and removing it puts them back, which works only from the
 * top of the stack down. Text goes through writeText to putCell, where wrapping and scrolling
 * happen. A resize peels the stack apart and builds it again. Drawing reaches the terminal only
 * through present, which skips a picture equal to the last one sent.
 */
#include "runtime/screen/Screen.h"

#include <algorithm>
#include <utility>

#include "runtime/core/ProgramStop.h"
#include "runtime/screen/TextCells.h"

namespace vorn {

namespace {

// Single-line box drawing characters of code page 437.
constexpr std::uint8_t frameTopLeft = 0xDA;
constexpr std::uint8_t frameTopRight = 0xBF;
constexpr std::uint8_t frameBottomLeft = 0xC0;
constexpr std::uint8_t frameBottomRight = 0xD9;
constexpr std::uint8_t frameHorizontal = 0xC4;
constexpr std::uint8_t frameVertical = 0xB3;

constexpr int maxWindowNumber = 127;
constexpr std::uint8_t baseAttribute = 7;

// Rows and columns count from 0: a window at top 24 with height 1 ends at 25 and still fits the 25
// rows, one with height 2 does not.
bool onPcScreen(const Rect& r) {
  return r.height > 0 && r.width > 0 && r.top >= 0 && r.left >= 0 &&
         r.top + r.height <= screenRows && r.left + r.width <= screenCols;
}

// A 3x3 frame at 0,0 leaves a 1x1 interior at 1,1, which is why openWindow refuses a smaller
// framed window.
Rect shrunkByFrame(const Rect& r) { return {r.top + 1, r.left + 1, r.height - 2, r.width - 2}; }

// The cells of `from` under `r`.
CellGrid cellsUnder(const CellGrid& from, const Rect& r) {
  CellGrid part(ScreenSize{r.height, r.width});
  for (int row = 0; row < r.height; ++row)
    std::copy_n(from[r.top + row].begin() + r.left, r.width, part[row].begin());
  return part;
}

// `part` into `to` from the top left of `r`, as far as both reach; the
// rows `part` starts at `fromRow`.
void putInto(CellGrid& to, const Rect& r, const CellGrid& part, int toRow, int fromRow) {
  // The narrower of the two, since after a resize an interior can be narrower or wider than the
  // cells kept from the old one.
  int width = std::min(r.width, part.cols());
  std::copy_n(part[fromRow].begin(), width, to[r.top + toRow].begin() + r.left);
}

void putInto(CellGrid& to, const Rect& r, const CellGrid& part) {
  for (int row = 0; row < std::min(r.height, part.rows()); ++row) putInto(to, r, part, row, row);
}

}  // namespace

Screen::Screen(Terminal* terminal) : terminal_(terminal) {
  // The base window has to be on the stack before followTerminal, because a terminal of another
  // size leads to layOut, which reads the first entry of windows_.
  Window base;
  base.outer = base.inner = {0, 0, cells_.rows(), cells_.cols()};
  windows_.push_back(std::move(base));
  followTerminal();
}

void Screen::followTerminal() {
  if (terminal_) resize(terminal_->size());
}

void Screen::resize(ScreenSize size) {
  // Kept even when the size is too small, as tooSmallPicture is drawn to it while cells_ stays at
  // the last layout. Growing back to that layout's size then needs no new one, only tooSmall_
  // cleared.
  terminalSize_ = size;
  bool small = size.rows < smallestScreen.rows || size.cols < smallestScreen.cols;
  tooSmall_ = small;
  if (!small && size != cells_.size()) layOut(size);
}

// What each window shows of its own, the base window first: its interior
// as it would be with the windows above it removed.
std::vector<CellGrid> Screen::ownCells() const {
  std::vector<CellGrid> own(windows_.size());
  CellGrid shown = cells_;
  // Works on a copy from the top window down: each pass saves an interior, then puts the covered
  // cells back, which uncovers the window beneath for the next pass. With windows 0, 1 and 2,
  // own[2] is read first, then own[1] without window 2 over it, and what remains is the base. The
  // base covers nothing, so the loop stops before it.
  for (std::size_t i = windows_.size() - 1; i > 0; --i) {
    own[i] = cellsUnder(shown, windows_[i].inner);
    putInto(shown, windows_[i].outer, windows_[i].covered);
  }
  own[0] = std::move(shown);
  return own;
}

// The stack again, bottom to top, for `size`. The base window's bottom row
// stays the bottom row; the rest of what a window showed stays at its top
// left. While the owners draw again the cursor's visibility is theirs to
// change, and comes back as it was.
void Screen::layOut(ScreenSize size) {
  // Has to run first, while windows_ and cells_ still hold the old layout; both are replaced just
  // below.
  std::vector<CellGrid> own = ownCells();
  std::vector<Window> old = std::move(windows_);
  windows_.clear();
  cells_ = CellGrid(size, Cell{' ', baseAttribute});
  const bool visible = cursorVisible_;
  for (std::size_t i = 0; i < old.size(); ++i) {
    // Copied here because placeOnTop ends in clearWindow, which puts the cursor at the top left.
    const ScreenPos cursor = old[i].cursor;
    if (i == 0) {
      Window base = std::move(old[0]);
      base.outer = base.inner = {0, 0, size.rows, size.cols};
      const CellGrid& shown = own[0];
      // From 25 to 30 rows, rows 0 to 23 stay, old row 24 goes to row 29, and rows 24 to 28 are
      // blank. From 25 to 20, rows 0 to 18 stay, old row 24 goes to row 19, and old rows 19 to 23
      // are dropped.
      for (int row = 0; row < std::min(size.rows, shown.rows()) - 1; ++row) putInto(cells_, base.inner, shown, row, row);
      putInto(cells_, base.inner, shown, size.rows - 1, shown.rows() - 1);
      windows_.push_back(std::move(base));
    } else {
      placeOnTop(std::move(old[i]));
      putInto(cells_, current().inner, own[i]);
    }
    Window& w = current();
    w.cursor = {std::min(cursor.row, w.inner.height - 1), std::min(cursor.col, w.inner.width - 1)};
    // Runs while this window is the top one, so the owner's output lands in it, and before the
    // next window is placed, so that window's covered cells include what is drawn here.
    if (w.redraw) w.redraw();
  }
  cursorVisible_ = visible;
}

void Screen::openWindow(int number, std::uint8_t attribute, std::uint8_t frameAttribute,
                        std::string_view header, int row, int col, int height, int width) {
  openWindow(number, attribute, frameAttribute, header, layoutOf({row, col, height, width}));
}

void Screen::openWindow(int number, std::uint8_t attribute, std::uint8_t frameAttribute,
                        std::string_view header, const WindowLayout& layout) {
  const Rect& pc = layout.onPc;
  bool framed = frameAttribute != 0;
  // Checks the position on the PC's screen, not the place on this terminal, before the stack or
  // any cell is touched.
  if (number < 1 || number > maxWindowNumber || !onPcScreen(pc) || (framed && (pc.height < 3 || pc.width < 3)))
    raiseRuntimeError(windowInvalid);
  Window w;
  w.number = number;
  w.layout = layout;
  w.frameAttribute = frameAttribute;
  w.header = Text(header);
  w.attribute = attribute;
  placeOnTop(std::move(w));
}

// The window over what the screen shows now, where its layout puts it on a
// screen of this size, framed and blank, the cursor at the top left.
void Screen::placeOnTop(Window w) {
  w.outer = placeWindow(w.layout, size());
  w.inner = w.frameAttribute != 0 ? shrunkByFrame(w.outer) : w.outer;
  // Taken before the frame is drawn; otherwise removeWindow would put back the frame instead of
  // what was there.
  w.covered = cellsUnder(cells_, w.outer);
  if (w.frameAttribute != 0) drawFrame(w.outer, w.frameAttribute, w.header);
  windows_.push_back(std::move(w));
  // Blanks current(), so the window must already be on the stack.
  clearWindow();
}

void Screen::drawFrame(const Rect& r, std::uint8_t attribute, std::string_view header) {
  int bottom = r.top + r.height - 1;
  int right = r.left + r.width - 1;
  for (int c = r.left + 1; c < right; ++c) {
    cells_[r.top][c] = {frameHorizontal, attribute};
    cells_[bottom][c] = {frameHorizontal, attribute};
  }
  for (int row = r.top + 1; row < bottom; ++row) {
    cells_[row][r.left] = {frameVertical, attribute};
    cells_[row][right] = {frameVertical, attribute};
  }
  cells_[r.top][r.left] = {frameTopLeft, attribute};
  cells_[r.top][right] = {frameTopRight, attribute};
  cells_[bottom][r.left] = {frameBottomLeft, attribute};
  cells_[bottom][right] = {frameBottomRight, attribute};
  if (header.empty()) return;

  // A blank either side of the header; what does not fit between the corners
  // is cut off at the right.
  Text title = " " + Text(header) + " ";
  if (static_cast<int>(title.size()) > r.width - 2) title.resize(r.width - 2);
  // In a frame 20 wide, "Help" with its blanks takes 6 columns and starts 7 from the left edge. A
  // title cut to the width less 2 starts at 1, so the corners stay whole.
  int start = r.left + (r.width - static_cast<int>(title.size())) / 2;
  for (std::size_t i = 0; i < title.size(); ++i)
    cells_[r.top][start + static_cast<int>(i)] = {static_cast<std::uint8_t>(title[i]), attribute};
}

bool Screen::removeWindow() {
  // The base window stays, since current() takes the back of windows_ and needs one there.
  if (windows_.size() < 2) return false;
  const Window& w = current();
  // Must come before pop_back, which destroys the window holding these cells.
  putInto(cells_, w.outer, w.covered);
  windows_.pop_back();
  return true;
}

void Screen::clearWindow() {
  Window& w = current();
  for (int r = 0; r < w.inner.height; ++r) blankRow(w, r, 0);
  w.cursor = {};
}

// Only later writes and blanks use the new attribute; cells already drawn keep their colours.
void Screen::setWindowAttribute(std::uint8_t attribute) { current().attribute = attribute; }

int Screen::writeText(std::string_view text, CharsetKind set) {
  Window& w = current();
  int written = 0;
  while (!text.empty()) {
    std::size_t control = text.find_first_of("\n\r\t");
    written += putCharacters(w, text.substr(0, control), set);
    if (control == std::string_view::npos) break;
    switch (text[control]) {
      case '\n':
        // Since a full row has already moved the cursor on, an LF right after text that exactly
        // fills the row clears and passes the next row too. It adds nothing to the count.
        blankRow(w, w.cursor.row, w.cursor.col);
        lineFeed(w);
        break;
      case '\t':
        // Writes at least one blank: from column 5 it writes 3, from column 8 it writes 8. A wrap
        // at the right edge ends it as well, because column 0 is a multiple of 8.
        do {
          putGlyph(w, ' ');
          ++written;
        } while (w.cursor.col % tabWidth != 0);
        break;
      default:  // CR
        break;
    }
    text.remove_prefix(control + 1);
  }
  return written;
}

int Screen::putCharacters(Window& w, std::string_view text, CharsetKind set) {
  if (set == CharsetKind::pc) {
    for (char c : text) putGlyph(w, static_cast<std::uint8_t>(c));
    return static_cast<int>(text.size());
  }
  int written = 0;
  for (Cell cell : textCells(text, set, w.attribute)) {
    if (w.inner.width < 2 && (cell.wide || cell.wideTail)) {  // no room for a wide character: a stand-in
      if (cell.wideTail) continue;
      cell = Cell{standInGlyph, cell.attr};
    } else if (cell.wide && w.cursor.col == w.inner.width - 1) {
      // The blank fills the last column and putCell wraps, so both halves of the wide character
      // land side by side on the next row.
      putGlyph(w, ' ');
      ++written;
    }
    putCell(w, cell);
    ++written;
  }
  return written;
}

// Writes at the cursor; the last column moves the cursor on to the next row
// at once.
void Screen::putCell(Window& w, const Cell& cell) {
  cells_[w.inner.top + w.cursor.row][w.inner.left + w.cursor.col] = cell;
  // The cursor never rests past the last column, so a character in the bottom right corner scrolls
  // the window at once.
  if (++w.cursor.col >= w.inner.width) lineFeed(w);
}

void Screen::blankRow(Window& w, int row, int fromCol) {
  Cell blank{' ', w.attribute};
  CellRow& cells = cells_[w.inner.top + row];
  std::fill(cells.begin() + w.inner.left + fromCol, cells.begin() + w.inner.left + w.inner.width,
            blank);
}

void Screen::lineFeed(Window& w) {
  w.cursor.col = 0;
  if (w.cursor.row + 1 < w.inner.height)
    ++w.cursor.row;
  else
    scrollUp(w);
}

void Screen::scrollUp(Window& w) {
  // Goes from top to bottom so that each row is read before it is overwritten. Only the interior's
  // columns move; the frame and the cells beside the window stay.
  for (int r = w.inner.top; r < w.inner.top + w.inner.height - 1; ++r)
    std::copy_n(cells_[r + 1].begin() + w.inner.left, w.inner.width, cells_[r].begin() + w.inner.left);
  blankRow(w, w.inner.height - 1, 0);
}

Rect Screen::interior() const { return current().inner; }

ScreenPos Screen::cursor() const { return current().cursor; }

void Screen::gotoXY(int row, int col) {
  Window& w = current();
  w.cursor = {std::clamp(row, 0, w.inner.height - 1), std::clamp(col, 0, w.inner.width - 1)};
}

std::function<void()> Screen::replaceRedraw(int level, std::function<void()> redraw) {
  // A level outside the stack gives back an empty function and leaves every window's redraw as it
  // was.
  if (level < 0 || level >= static_cast<int>(windows_.size())) return {};
  return std::exchange(windows_[static_cast<std::size_t>(level)].redraw, std::move(redraw));
}

void Screen::fillRow(ScreenPos start, int width, std::string_view text, std::uint8_t attribute,
                     CharsetKind set) {
  width = std::min(width, cols() - start.col);
  if (set == CharsetKind::utf8) {
    CellRun cells = textCells(text, set, attribute);
    // Cuts before the padding below: a plain resize could leave the first half of a wide character
    // without its second.
    keepFirstColumns(cells, static_cast<std::size_t>(width));
    cells.resize(static_cast<std::size_t>(width), Cell{' ', attribute});
    std::copy(cells.begin(), cells.end(), cells_[start.row].begin() + start.col);
    return;
  }
  for (int c = 0; c < width; ++c) {
    std::uint8_t ch = c < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[c]) : ' ';
    cells_[start.row][start.col + c] = Cell{ch, attribute};
  }
}

std::uint8_t Screen::attribute() const { return current().attribute; }

int Screen::windowNumber() const { return current().number; }

int Screen::programWindowCount() const { return static_cast<int>(windows_.size()) - 1; }

// The message alone on the terminal's middle row, the cursor hidden.
CellGrid Screen::tooSmallPicture() const {
  CellGrid picture(terminalSize_, Cell{' ', baseAttribute});
  // 9 rows put the message on row 4, 8 rows on row 3.
  CellRow& row = picture[std::max(terminalSize_.rows - 1, 0) / 2];
  for (std::size_t i = 0; i < screenTooSmallMessage.size() && i < row.size(); ++i)
    row[i].ch = static_cast<std::uint8_t>(screenTooSmallMessage[i]);
  return picture;
}

void Screen::present() {
  if (!terminal_) return;
  if (tooSmall_) return presentPicture(tooSmallPicture(), {0, 0}, false);
  const Window& w = current();
  // The window's cursor counts from its interior, so the interior's corner is added to get the
  // screen position.
  presentPicture(cells_, {w.inner.top + w.cursor.row, w.inner.left + w.cursor.col}, cursorVisible_);
}

void Screen::presentPicture(const CellGrid& cells, ScreenPos cursor, bool cursorVisible) {
  // The terminal diffs as well; this only saves the call when nothing moved.
  if (presentedOnce_ && cells == presentedCells_ && cursor == presentedCursor_ &&
      cursorVisible == presentedVisible_)
    return;
  terminal_->present(cells, cursor, cursorVisible);
  // Recorded only after the terminal has been given the picture, so a call that throws is not
  // taken for one that was shown.
  presentedCells_ = cells;
  presentedCursor_ = cursor;
  presentedVisible_ = cursorVisible;
  presentedOnce_ = true;
}

void Screen::forgetPresented() {
  // Clearing this alone is not enough: the terminal compares with its own last picture, which has
  // to be forgotten too.
  presentedOnce_ = false;
  if (terminal_) terminal_->forgetPicture();
}

}  // namespace vorn
