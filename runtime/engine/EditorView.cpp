// The editor view's layout, and how it follows the cursor and scrolls.
#include "runtime/engine/EditorView.h"

#include <algorithm>

namespace vorn {

EditorView::EditorView(TextModel& text, const Rect& window, ViewPlace place) : text_(text), place_(place) {
  resize(window);
  text_.setChangeListener(
      [this](TextOffset pos, std::size_t removed, std::size_t inserted) { followChange(pos, removed, inserted); });
}

EditorView::~EditorView() { text_.setChangeListener({}); }

// The text rows are the window's rows below the title line; the view counts
// at least one row and one column, however small the window.
void EditorView::resize(const Rect& window) {
  window_ = window;
  rows_ = static_cast<std::size_t>(std::max(window.height - 1, 1));
  columns_ = static_cast<std::size_t>(std::max(window.width, 1));
}

// An edit before the first line shown keeps the same text at the top.
void EditorView::followChange(TextOffset pos, std::size_t removed, std::size_t inserted) {
  drawn_.followChange(pos, removed, inserted);
  TextOffset& top = place_.top;
  if (pos < top) top = pos + removed <= top ? top - removed + inserted : pos;
  top = text_.lineStartAt(std::min(top, text_.textEnd()));
}

void EditorView::ensureCursorVisible() {
  followCursorLine();
  followCursorColumn();
}

// The view follows the cursor a line at a time when it is near; a jump
// further than a screen puts the cursor's line in the middle.
void EditorView::followCursorLine() {
  TextOffset cursorLine = text_.lineStartAt(text_.cursor());
  auto middle = [&] { return std::min(linesAbove(cursorLine, rows_ / 2), lastTop()); };
  if (cursorLine < place_.top) {
    place_.top = linesAbove(place_.top, rows_) <= cursorLine ? cursorLine : middle();
  } else if (std::optional<std::size_t> row = rowOf(cursorLine, 2 * rows_); !row) {
    place_.top = middle();
  } else if (*row >= rows_) {
    place_.top = linesAbove(cursorLine, rows_ - 1);
  }
}

// Sideways the view goes a quarter of its width further than the cursor needs.
void EditorView::followCursorColumn() {
  DisplayColumn column = text_.column();
  std::size_t margin = columns_ / 4;
  DisplayColumn& left = place_.left;
  if (column < left) left = column.value > margin ? column - margin : DisplayColumn();
  if (column >= left + columns_) left = column - columns_ + 1 + margin;
}

std::optional<std::size_t> EditorView::rowOf(TextOffset lineStart, std::size_t most) const {
  TextOffset line = place_.top;
  std::size_t row = 0;
  while (line < lineStart) {
    std::optional<TextOffset> below = text_.lineBelow(line);
    if (!below || row == most) return std::nullopt;
    line = *below;
    ++row;
  }
  return row;
}

TextOffset EditorView::walkLines(TextOffset lineStart, std::size_t count, LineStep step) const {
  for (; count > 0; --count) {
    std::optional<TextOffset> next = (text_.*step)(lineStart);
    if (!next) break;
    lineStart = *next;
  }
  return lineStart;
}

TextOffset EditorView::lastTop() const { return linesAbove(text_.lineStartAt(text_.textEnd()), rows_ - 1); }

WindowPos EditorView::cursorInView() const {
  std::size_t row = rowOf(text_.lineStartAt(text_.cursor()), rows_).value_or(rows_);
  return {static_cast<int>(row), static_cast<int>(text_.column() - place_.left)};
}

void EditorView::placeAt(WindowPos cell, bool extend) {
  TextOffset line = linesBelow(place_.top, static_cast<std::size_t>(std::max(cell.row, 0)));
  DisplayColumn column = place_.left + static_cast<std::size_t>(cell.col);
  text_.moveTo(TextOffset(text_.spotInLine(line, text_.lineEndAt(line), column).offset), extend);
}

// Short of the last top there is a line below, and past the first line one above.
void EditorView::scrollTop(long lines) {
  TextOffset last = lines > 0 ? lastTop() : TextOffset();
  for (; lines > 0 && place_.top < last; --lines) place_.top = *text_.lineBelow(place_.top);
  for (; lines < 0 && place_.top > TextOffset(); ++lines) place_.top = *text_.lineAbove(place_.top);
}

// The cursor stays on a line in view, at the column it had.
void EditorView::scroll(long lines) {
  scrollTop(lines);
  TextOffset cursorLine = text_.lineStartAt(text_.cursor());
  TextOffset target = std::clamp(cursorLine, place_.top, linesBelow(place_.top, rows_ - 1));
  if (target != cursorLine) text_.moveOntoLine(target);
}

void EditorView::pageUp(bool extend) { scrollTop(text_.moveVertically(-static_cast<long>(rows_), extend)); }
void EditorView::pageDown(bool extend) { scrollTop(text_.moveVertically(static_cast<long>(rows_), extend)); }

void EditorView::gotoLine(LineNumber line) {
  text_.gotoLine(line);
  place_.top = std::min(linesAbove(text_.cursor(), rows_ / 3), lastTop());
}

}  // namespace vorn
