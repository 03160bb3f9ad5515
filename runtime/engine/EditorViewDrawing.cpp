#include "runtime/engine/EditorView.h"

#include <algorithm>

#include "runtime/engine/DisplayColumns.h"

namespace vorn {

Cell glyphCell(const Glyph& glyph, std::uint8_t attr) {
  if (glyph.pcByte) return Cell{static_cast<std::uint8_t>(glyph.shown), attr};
  return Cell{' ', attr, false, false, glyph.shown};
}

namespace {

// One text row of the view on the screen: the columns from `firstColumn` on
// show from `start`.
struct RowPainter {
  Screen& screen;
  ScreenPos start;
  DisplayColumn firstColumn;
  std::size_t columns;

  bool shows(DisplayColumn column) const { return column >= firstColumn && column < firstColumn + columns; }
  void blank(std::uint8_t attr) { screen.fillRow(start, static_cast<int>(columns), {}, attr); }
  void put(DisplayColumn column, Cell cell) {
    if (shows(column)) screen.at(start.row, start.col + static_cast<int>(column - firstColumn)) = cell;
  }
};

// A wide character in two cells, or a stand-in in what shows of it when the
// window's edge cuts it: never half a glyph.
void putWide(RowPainter& painter, DisplayColumn column, Cell cell) {
  DisplayColumn second = column + 1;
  if (painter.shows(column) && painter.shows(second)) {
    cell.wide = true;
    painter.put(column, cell);
    painter.put(second, Cell{' ', cell.attr, true});
    return;
  }
  Cell standIn{static_cast<std::uint8_t>(standInGlyph), cell.attr};
  painter.put(column, standIn);
  painter.put(second, standIn);
}

// The line [lineStart, lineEnd) on one row.
void drawRow(const Editor& editor, RowPainter& painter, std::size_t lineStart, std::size_t lineEnd,
             std::uint8_t textAttribute) {
  const TextBuffer& buffer = editor.buffer();
  const CharacterSet& set = editor.characters();
  painter.blank(textAttribute);
  auto selection = editor.selection();
  auto attrAt = [&](std::size_t pos) {
    return selection && selection->contains(TextOffset(pos)) ? selectionAttribute : textAttribute;
  };
  ColumnSpot spot = editor.spotInLine(lineStart, lineEnd, painter.firstColumn);
  DisplayColumn column = spot.column;
  std::size_t pos = spot.offset;
  DisplayColumn lastColumn = painter.firstColumn + painter.columns;
  while (pos < lineEnd && column < lastColumn) {
    std::size_t next = set.next(buffer, pos);
    std::uint8_t attr = attrAt(pos);
    if (buffer.at(pos) == '\t') {
      DisplayColumn stop = nextTabStop(column);
      for (; column < stop; column = column + 1) painter.put(column, Cell{' ', attr});
    } else {
      Glyph glyph = set.glyph(buffer, pos, next);
      Cell cell = glyphCell(glyph, glyph.control ? controlAttribute(attr) : attr);
      if (glyph.width == 2)
        putWide(painter, column, cell);
      else
        painter.put(column, cell);
      column = column + static_cast<std::size_t>(glyph.width);
    }
    pos = next;
  }
  // A selected line end shows as one highlighted blank.
  if (pos == lineEnd && lineEnd < buffer.size() && attrAt(lineEnd) == selectionAttribute)
    painter.put(column, Cell{' ', selectionAttribute});
}

}  // namespace

void drawEditor(Screen& screen, const Rect& area, Editor& editor, const Text& title,
                std::uint8_t textAttribute) {
  auto rows = static_cast<std::size_t>(std::max(area.height - 1, 1));
  auto columns = static_cast<std::size_t>(std::max(area.width, 1));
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
    std::size_t lineEnd = buffer.lineEnd(lineStart);
    drawRow(editor, painter, lineStart, lineEnd, textAttribute);
    if (lineEnd == buffer.size())
      pastEnd = true;
    else
      lineStart = lineEnd + 1;
  }
  screen.gotoXY(screen.interior().toWindow(text.toScreen(editor.cursorInView())));
  screen.setCursorVisible(true);
}

}  // namespace vorn
