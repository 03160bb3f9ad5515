// The editor's state, movement and view.
#include "runtime/engine/Editor.h"

#include <algorithm>

#include "runtime/engine/DisplayColumns.h"

namespace vorn {

bool isWordByte(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c >= 128;
}

Editor::Editor(Text text, TextOffset cursor, CharsetKind charset)
    : buffer_(std::move(text)), characters_(&pcCharacters()), cursor_(std::min(cursor.value, buffer_.size())) {
  useCharacterSet(charset);
}

bool Editor::useCharacterSet(CharsetKind kind) {
  if (kind == CharsetKind::utf8 && !isValidUtf8(buffer_)) return false;
  characters_ = &characterSet(kind);
  lineColumns_.forget();
  goalColumn_.reset();
  cursor_ = characterStartAt(cursor_);
  if (anchor_) anchor_ = characterStartAt(*anchor_);
  return true;
}

// The cursor and the anchor stand between characters, never inside one.
std::size_t Editor::characterStartAt(std::size_t pos) const {
  return characters_->isBoundary(buffer_, pos) ? pos : characters_->previous(buffer_, pos);
}

LineNumber Editor::line() const { return LineNumber(buffer_.lineOf(cursor_)); }

DisplayColumn Editor::column() const { return columnOf(buffer_.lineStart(cursor_), cursor_); }

bool Editor::prepareAhead() const {
  constexpr std::size_t bytesAtOnce = 16 * 1024;
  std::size_t start = buffer_.lineStart(cursor_);
  columnOf(start, cursor_);  // the walk goes on along the cursor's line
  return lineColumns_.markAhead(buffer_, *characters_, buffer_.lineEnd(cursor_), bytesAtOnce);
}

ColumnSpot Editor::spotInLine(std::size_t lineStart, std::size_t lineEnd, DisplayColumn column) const {
  return lineColumns_.spotAtColumn(buffer_, *characters_, lineStart, lineEnd, column);
}

std::optional<Selection> Editor::selection() const {
  if (!anchor_ || *anchor_ == cursor_) return std::nullopt;
  return Selection{TextOffset(std::min(*anchor_, cursor_)), TextOffset(std::max(*anchor_, cursor_))};
}

void Editor::place(std::size_t offset, bool extend) {
  history_.seal();
  if (extend || mark_) {
    if (!anchor_) anchor_ = cursor_;
  } else {
    anchor_.reset();
  }
  cursor_ = characterStartAt(std::min(offset, buffer_.size()));
}

void Editor::moveTo(TextOffset offset, bool extend) {
  goalColumn_.reset();
  place(offset.value, extend);
}

void Editor::moveLeft(bool extend) {
  moveTo(TextOffset(cursor_ > 0 ? characters_->previous(buffer_, cursor_) : 0), extend);
}
void Editor::moveRight(bool extend) {
  moveTo(TextOffset(cursor_ < buffer_.size() ? characters_->next(buffer_, cursor_) : cursor_), extend);
}
void Editor::moveLineStart(bool extend) { moveTo(TextOffset(buffer_.lineStart(cursor_)), extend); }
void Editor::moveLineEnd(bool extend) { moveTo(TextOffset(lineEndAt(cursor_)), extend); }
void Editor::moveTextStart(bool extend) { moveTo(TextOffset(0), extend); }
void Editor::moveTextEnd(bool extend) { moveTo(TextOffset(buffer_.size()), extend); }
void Editor::moveWordLeft(bool extend) { moveTo(TextOffset(wordLeftOf(cursor_)), extend); }
void Editor::moveWordRight(bool extend) { moveTo(TextOffset(wordRightOf(cursor_)), extend); }

std::size_t Editor::wordLeftOf(std::size_t pos) const {
  const CharacterSet& set = *characters_;
  for (bool inWord : {false, true}) {
    while (pos > 0) {
      std::size_t before = set.previous(buffer_, pos);
      if (set.isWordCharacter(buffer_, before) != inWord) break;
      pos = before;
    }
  }
  return pos;
}

std::size_t Editor::wordRightOf(std::size_t pos) const {
  const CharacterSet& set = *characters_;
  for (bool inWord : {true, false})
    while (pos < buffer_.size() && set.isWordCharacter(buffer_, pos) == inWord) pos = set.next(buffer_, pos);
  return pos;
}

std::size_t Editor::lineBelow(std::size_t lineStart) const {
  std::size_t end = lineEndAt(lineStart);
  return end == buffer_.size() ? TextBuffer::npos : end + 1;
}

long Editor::moveVertically(long lines, bool extend) {
  std::size_t start = buffer_.lineStart(cursor_);
  if (!goalColumn_) goalColumn_ = columnOf(start, cursor_);
  long moved = 0;
  for (; moved < lines; ++moved) {
    std::size_t below = lineBelow(start);
    if (below == TextBuffer::npos) break;
    start = below;
  }
  for (; moved > lines && start > 0; --moved) start = buffer_.lineStart(start - 1);
  std::size_t target = spotInLine(start, lineEndAt(start), *goalColumn_).offset;
  place(target, extend);
  return moved;
}

void Editor::moveUp(bool extend) { moveVertically(-1, extend); }
void Editor::moveDown(bool extend) { moveVertically(1, extend); }

// A page moves the cursor and the view alike, so the cursor keeps its row.
void Editor::movePageUp(bool extend) { scrollTop(moveVertically(-static_cast<long>(rows_), extend)); }
void Editor::movePageDown(bool extend) { scrollTop(moveVertically(static_cast<long>(rows_), extend)); }

void Editor::gotoLine(std::size_t lineFromOne) {
  std::size_t start = buffer_.startOfLine(lineFromOne > 0 ? lineFromOne - 1 : 0);
  moveTo(TextOffset(start), false);
  viewTop_ = std::min(linesAbove(start, rows_ / 3), lastViewTop());
}

void Editor::setViewSize(std::size_t rows, std::size_t columns) {
  rows_ = std::max<std::size_t>(rows, 1);
  columns_ = std::max<std::size_t>(columns, 1);
}

// The view follows the cursor a line at a time when it is near; a jump
// further than a screen puts the cursor's line in the middle.
void Editor::ensureCursorVisible() {
  std::size_t cursorLine = buffer_.lineStart(cursor_);
  if (cursorLine < viewTop_) {
    std::size_t start = viewTop_;
    for (std::size_t up = 0; up < rows_ && start > cursorLine; ++up) start = buffer_.lineStart(start - 1);
    viewTop_ = start == cursorLine ? cursorLine : std::min(linesAbove(cursorLine, rows_ / 2), lastViewTop());
  } else {
    std::size_t start = viewTop_;
    std::size_t row = 0;
    while (start != cursorLine && row < 2 * rows_) {
      start = lineBelow(start);
      ++row;
    }
    if (start != cursorLine) {
      viewTop_ = std::min(linesAbove(cursorLine, rows_ / 2), lastViewTop());
    } else if (row >= rows_) {
      viewTop_ = linesAbove(cursorLine, rows_ - 1);
    }
  }
  DisplayColumn col = columnOf(cursorLine, cursor_);
  std::size_t margin = columns_ / 4;
  if (col < leftColumn_) leftColumn_ = col.value > margin ? col - margin : DisplayColumn();
  if (col >= leftColumn_ + columns_) leftColumn_ = col - columns_ + 1 + margin;
}

std::size_t Editor::linesAbove(std::size_t lineStart, std::size_t count) const {
  for (; count > 0 && lineStart > 0; --count) lineStart = buffer_.lineStart(lineStart - 1);
  return lineStart;
}

std::size_t Editor::cursorRow() const {
  std::size_t cursorLine = buffer_.lineStart(cursor_);
  std::size_t start = viewTop_;
  std::size_t row = 0;
  while (start < cursorLine && row < rows_) {
    start = lineBelow(start);
    ++row;
  }
  return row;
}

WindowPos Editor::cursorInView() const {
  return {static_cast<int>(cursorRow()), static_cast<int>(column() - leftColumn_)};
}

void Editor::placeAt(WindowPos cell, bool extend) {
  std::size_t start = viewTop_;
  for (int r = 0; r < cell.row; ++r) {
    std::size_t below = lineBelow(start);
    if (below == TextBuffer::npos) break;
    start = below;
  }
  DisplayColumn column = leftColumn_ + static_cast<std::size_t>(cell.col);
  moveTo(TextOffset(spotInLine(start, lineEndAt(start), column).offset), extend);
}

std::size_t Editor::lastViewTop() const { return linesAbove(buffer_.lineStart(buffer_.size()), rows_ - 1); }

void Editor::scrollTop(long lines) {
  std::size_t last = lines > 0 ? lastViewTop() : 0;
  for (; lines > 0 && viewTop_ < last; --lines) viewTop_ = lineBelow(viewTop_);
  for (; lines < 0 && viewTop_ > 0; ++lines) viewTop_ = buffer_.lineStart(viewTop_ - 1);
}

void Editor::scrollView(long lines) {
  scrollTop(lines);
  // The cursor stays on a line in view, at the column it had.
  std::size_t cursorLine = buffer_.lineStart(cursor_);
  std::size_t bottom = viewTop_;
  for (std::size_t r = 1; r < rows_ && lineBelow(bottom) != TextBuffer::npos; ++r) bottom = lineBelow(bottom);
  std::size_t target = cursorLine < viewTop_ ? viewTop_ : cursorLine > bottom ? bottom : cursorLine;
  if (target == cursorLine) return;
  if (!goalColumn_) goalColumn_ = columnOf(cursorLine, cursor_);
  place(spotInLine(target, lineEndAt(target), *goalColumn_).offset, anchor_.has_value());
}

}  // namespace vorn
