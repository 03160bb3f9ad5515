/*
 * Paints the title row and the visible part of the text, then puts the cursor in place. drawEditor
 * first has the editor settle its view for the size of the area, then goes down the rows line by
 * line. drawRow turns the bytes of one line into cells, and RowPainter clips them to the columns
 * in view. Rows below the last line are blanked, so nothing of an earlier picture stays there.
 */
#include "runtime/editor/EditorView.h"

#include <algorithm>

#include "runtime/editor/DisplayColumns.h"

namespace vorn {

namespace {

// One text row of the view on the screen: the columns from `firstColumn` on
// show from `start`.
struct RowPainter {
  Screen& screen;
  ScreenPos start;
  DisplayColumn firstColumn;
  std::size_t columns;

  void blank(std::uint8_t attr) { screen.fillRow(start, static_cast<int>(columns), {}, attr); }
  // Drops what lies outside the view, so callers may start left of it: with firstColumn 4, a tab
  // from column 0 to 8 paints only columns 4 to 7.
  void put(DisplayColumn column, std::uint8_t ch, std::uint8_t attr) {
    if (column >= firstColumn && column < firstColumn + columns)
      screen.at(start.row, start.col + static_cast<int>(column - firstColumn)) = Cell{ch, attr};
  }
};

void drawRow(const Editor& editor, RowPainter& painter, std::size_t lineStart, std::uint8_t textAttribute) {
  const TextBuffer& buffer = editor.buffer();
  painter.blank(textAttribute);
  std::size_t lineEnd = buffer.lineEnd(lineStart);
  auto selection = editor.selection();
  auto attrAt = [&](std::size_t pos) {
    return selection && selection->contains(TextOffset(pos)) ? selectionAttribute : textAttribute;
  };
  ColumnSpot spot = spotAtColumn(buffer, lineStart, lineEnd, painter.firstColumn);
  DisplayColumn column = spot.column;
  std::size_t pos = spot.offset;
  DisplayColumn lastColumn = painter.firstColumn + painter.columns;
  for (; pos < lineEnd && column < lastColumn; ++pos) {
    std::uint8_t ch = buffer.at(pos);
    std::uint8_t attr = attrAt(pos);
    if (ch == '\t') {
      DisplayColumn next = nextTabStop(column);
      for (; column < next; column = column + 1) painter.put(column, ' ', attr);
    } else {
      painter.put(column, ch, attr);
      column = column + 1;
    }
  }
  // A selected line end shows as one highlighted blank.
  if (pos == lineEnd && lineEnd < buffer.size() && attrAt(lineEnd) == selectionAttribute)
    painter.put(column, ' ', selectionAttribute);
}

}  // namespace

void drawEditor(Screen& screen, const Rect& area, Editor& editor, const Text& title,
                std::uint8_t textAttribute) {
  auto rows = static_cast<std::size_t>(std::max(area.height - 1, 1));
  auto columns = static_cast<std::size_t>(std::max(area.width, 1));
  // The size must be set before the cursor is brought into view, and both must come before
  // viewTop() and leftColumn() are read.
  editor.setViewSize(rows, columns);
  editor.ensureCursorVisible();

  screen.fillRow(area.toScreen({0, 0}), area.width, title, titleAttribute);
  const Rect text = textRows(area);
  const TextBuffer& buffer = editor.buffer();
  std::size_t lineStart = editor.viewTop().value;
  bool pastEnd = false;
  for (int r = 0; r < text.height; ++r) {
    RowPainter painter{screen, text.toScreen({r, 0}), editor.leftColumn(), columns};
    if (pastEnd) {
      painter.blank(textAttribute);
      continue;
    }
    drawRow(editor, painter, lineStart, textAttribute);
    std::size_t lineEnd = buffer.lineEnd(lineStart);
    // No line follows this one. A text ending in a line break still gets an empty row, since its
    // last line starts at buffer.size().
    if (lineEnd == buffer.size())
      pastEnd = true;
    else
      lineStart = lineEnd + 1;
  }
  screen.gotoXY(screen.interior().toWindow(text.toScreen(editor.cursorInView())));
  screen.setCursorVisible(true);
}

}  // namespace vorn
