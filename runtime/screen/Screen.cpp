#include "runtime/screen/Screen.h"

#include <algorithm>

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

bool onScreen(const Rect& r) {
  return r.height > 0 && r.width > 0 && r.top >= 0 && r.left >= 0 &&
         r.top + r.height <= screenRows && r.left + r.width <= screenCols;
}

Rect shrunkByFrame(const Rect& r) { return {r.top + 1, r.left + 1, r.height - 2, r.width - 2}; }

}  // namespace

Screen::Screen(Terminal* terminal) : terminal_(terminal) {
  Window base;
  base.outer = base.inner = {0, 0, screenRows, screenCols};
  windows_.push_back(base);
}

void Screen::openWindow(int number, std::uint8_t attribute, std::uint8_t frameAttribute,
                        std::string_view header, int row, int col, int height, int width) {
  Rect outer{row, col, height, width};
  bool framed = frameAttribute != 0;
  if (number < 1 || number > maxWindowNumber || !onScreen(outer) ||
      (framed && (height < 3 || width < 3)))
    raiseRuntimeError(windowInvalid);

  Window w;
  w.number = number;
  w.outer = outer;
  w.inner = framed ? shrunkByFrame(outer) : outer;
  w.attribute = attribute;
  w.covered.reserve(static_cast<std::size_t>(height) * width);
  for (int r = row; r < row + height; ++r)
    for (int c = col; c < col + width; ++c) w.covered.push_back(cells_[r][c]);

  if (framed) drawFrame(outer, frameAttribute, header);
  windows_.push_back(std::move(w));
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
  int start = r.left + (r.width - static_cast<int>(title.size())) / 2;
  for (std::size_t i = 0; i < title.size(); ++i)
    cells_[r.top][start + static_cast<int>(i)] = {static_cast<std::uint8_t>(title[i]), attribute};
}

bool Screen::removeWindow() {
  if (windows_.size() < 2) return false;
  const Window& w = current();
  std::size_t i = 0;
  for (int r = w.outer.top; r < w.outer.top + w.outer.height; ++r)
    for (int c = w.outer.left; c < w.outer.left + w.outer.width; ++c) cells_[r][c] = w.covered[i++];
  windows_.pop_back();
  return true;
}

void Screen::clearWindow() {
  Window& w = current();
  for (int r = 0; r < w.inner.height; ++r) blankRow(w, r, 0);
  w.cursor = {};
}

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
        blankRow(w, w.cursor.row, w.cursor.col);
        lineFeed(w);
        break;
      case '\t':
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
  if (++w.cursor.col >= w.inner.width) lineFeed(w);
}

void Screen::blankRow(Window& w, int row, int fromCol) {
  Cell blank{' ', w.attribute};
  auto& cells = cells_[w.inner.top + row];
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

void Screen::fillRow(ScreenPos start, int width, std::string_view text, std::uint8_t attribute,
                     CharsetKind set) {
  if (set == CharsetKind::utf8) {
    CellRun cells = textCells(text, set, attribute);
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

void Screen::present() {
  if (!terminal_) return;
  const Window& w = current();
  ScreenPos absolute{w.inner.top + w.cursor.row, w.inner.left + w.cursor.col};
  // The terminal diffs as well; this only saves the call when nothing moved.
  if (presentedOnce_ && cells_ == presentedCells_ && absolute == presentedCursor_ &&
      cursorVisible_ == presentedVisible_)
    return;
  terminal_->present(cells_, absolute, cursorVisible_);
  presentedCells_ = cells_;
  presentedCursor_ = absolute;
  presentedVisible_ = cursorVisible_;
  presentedOnce_ = true;
}

void Screen::forgetPresented() {
  presentedOnce_ = false;
  if (terminal_) terminal_->forgetPicture();
}

}  // namespace vorn
