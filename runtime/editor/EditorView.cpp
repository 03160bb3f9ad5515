#include "runtime/editor/EditorView.h"

#include <algorithm>

#include "runtime/editor/DisplayColumns.h"

namespace vorn {

namespace {

struct RowPainter {
  Screen& screen;
  int row;
  int left;
  std::size_t firstColumn;
  std::size_t columns;

  void put(std::size_t column, std::uint8_t ch, std::uint8_t attr) {
    if (column >= firstColumn && column < firstColumn + columns)
      screen.at(row, left + static_cast<int>(column - firstColumn)) = Cell{ch, attr};
  }
};

void drawRow(const Editor& editor, RowPainter& painter, std::size_t lineStart, std::uint8_t textAttribute) {
  const TextBuffer& buffer = editor.buffer();
  for (std::size_t c = 0; c < painter.columns; ++c) painter.put(painter.firstColumn + c, ' ', textAttribute);
  std::size_t lineEnd = buffer.lineEnd(lineStart);
  auto selection = editor.selection();
  auto attrAt = [&](std::size_t pos) {
    return selection && pos >= selection->start && pos < selection->end ? selectionAttribute : textAttribute;
  };
  ColumnSpot spot = spotAtColumn(buffer, lineStart, lineEnd, painter.firstColumn);
  std::size_t column = spot.column;
  std::size_t pos = spot.offset;
  std::size_t lastColumn = painter.firstColumn + painter.columns;
  for (; pos < lineEnd && column < lastColumn; ++pos) {
    std::uint8_t ch = buffer.at(pos);
    std::uint8_t attr = attrAt(pos);
    if (ch == '\t') {
      std::size_t next = nextTabStop(column);
      for (; column < next; ++column) painter.put(column, ' ', attr);
    } else {
      painter.put(column++, ch, attr);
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
  editor.setViewSize(rows, columns);
  editor.ensureCursorVisible();

  screen.fillRow(area.toScreen({0, 0}), area.width, title, titleAttribute);
  const TextBuffer& buffer = editor.buffer();
  std::size_t lineStart = editor.viewTop();
  bool pastEnd = false;
  for (int r = 1; r < area.height; ++r) {
    RowPainter painter{screen, area.top + r, area.left, editor.leftColumn(), columns};
    if (pastEnd) {
      for (std::size_t c = 0; c < columns; ++c) painter.put(painter.firstColumn + c, ' ', textAttribute);
      continue;
    }
    drawRow(editor, painter, lineStart, textAttribute);
    std::size_t lineEnd = buffer.lineEnd(lineStart);
    if (lineEnd == buffer.size())
      pastEnd = true;
    else
      lineStart = lineEnd + 1;
  }
  Rect interior = screen.interior();
  auto row = static_cast<int>(editor.cursorRow()) + 1 + area.top - interior.top;
  auto col = static_cast<int>(editor.column() - editor.leftColumn()) + area.left - interior.left;
  screen.gotoXY(row, col);
  screen.setCursorVisible(true);
}

}  // namespace vorn
