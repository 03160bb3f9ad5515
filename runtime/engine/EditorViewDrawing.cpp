// The editor view drawn: the title line, the text rows, the cursor.
#include "runtime/engine/EditorView.h"

#include <algorithm>
#include <array>

#include "runtime/engine/DisplayColumns.h"

namespace vorn {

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
  // The row's cells from `cells`, or into them.
  void copy(const CellRun& cells) { std::copy(cells.begin(), cells.end(), &screen.at(start.row, start.col)); }
  void keep(CellRun& cells) const {
    const Cell* first = &screen.cells()[start.row][start.col];
    cells.assign(first, first + columns);
  }
};

// A wide character in two cells, or a stand-in in what shows of it when the
// window's edge cuts it: never half a glyph.
void putWide(RowPainter& painter, DisplayColumn column, const std::array<Cell, 2>& cells) {
  DisplayColumn second = column + 1;
  if (!cells[0].wide || (painter.shows(column) && painter.shows(second))) {
    painter.put(column, cells[0]);
    painter.put(second, cells[1]);
    return;
  }
  Cell standIn{static_cast<std::uint8_t>(standInGlyph), cells[0].attr};
  painter.put(column, standIn);
  painter.put(second, standIn);
}

// The line [lineStart, lineEnd) on one row.
void drawRow(const TextModel& text, RowPainter& painter, TextOffset lineStart, TextOffset lineEnd,
             std::uint8_t textAttribute) {
  const TextBuffer& buffer = text.buffer();
  const CharacterSet& set = text.characters();
  painter.blank(textAttribute);
  auto selection = text.selection();
  auto attrAt = [&](TextOffset pos) {
    return selection && selection->contains(pos) ? selectionAttribute : textAttribute;
  };
  ColumnSpot spot = text.spotInLine(lineStart, lineEnd, painter.firstColumn);
  DisplayColumn column = spot.column;
  TextOffset pos(spot.offset);
  DisplayColumn lastColumn = painter.firstColumn + painter.columns;
  while (pos < lineEnd && column < lastColumn) {
    TextOffset next(set.next(buffer, pos.value));
    std::uint8_t attr = attrAt(pos);
    if (buffer.at(pos.value) == '\t') {
      DisplayColumn stop = nextTabStop(column);
      for (; column < stop; column = column + 1) painter.put(column, Cell{' ', attr});
    } else {
      Glyph glyph = set.glyph(buffer, pos.value, next.value);
      std::array<Cell, 2> cells = glyphCells(glyph, attr);
      if (glyph.width == 2)
        putWide(painter, column, cells);
      else
        painter.put(column, cells[0]);
      column = column + static_cast<std::size_t>(glyph.width);
    }
    pos = next;
  }
  // A selected line end shows as one highlighted blank.
  if (pos == lineEnd && lineEnd < text.textEnd() && attrAt(lineEnd) == selectionAttribute)
    painter.put(column, Cell{' ', selectionAttribute});
}

// The part of the line [line, lineEnd] that is selected.
DrawnRows::Selected selectedPart(const std::optional<Selection>& selection, TextOffset line, TextOffset lineEnd) {
  if (!selection) return {};
  TextOffset from = std::max(selection->start, line);
  TextOffset to = std::min(selection->end, lineEnd + 1);
  return from < to ? DrawnRows::Selected{from, to} : DrawnRows::Selected{};
}

}  // namespace

// A row is drawn from the text only when the last frame did not show its
// line so; the others are copied from that frame. Once part of a text held
// as pieces could not be read back, every row is drawn afresh: what was
// lost shows as NULs from the moment it is found.
void EditorView::draw(Screen& screen, const Text& title, std::uint8_t textAttribute, CharsetKind titleCharset) {
  ensureCursorVisible();
  screen.fillRow(window_.toScreen({0, 0}), window_.width, title, titleAttribute, titleCharset);
  const Rect rows = textRows();
  const std::optional<Selection> selection = text_.selection();
  const PieceTable* pieces = text_.buffer().pieceTable();
  drawn_.beginFrame({place_.left, columns_, textAttribute, &text_.characters()}, !(pieces && pieces->lost()));
  std::optional<TextOffset> line = place_.top;
  for (int r = 0; r < rows.height; ++r) {
    RowPainter painter{screen, rows.toScreen({r, 0}), place_.left, columns_};
    if (!line) {
      painter.blank(textAttribute);
      continue;
    }
    DrawnRows::Row& row = drawn_.next(*line);
    if (!row.drawn) row.lineEnd = text_.lineEndAt(*line);
    DrawnRows::Selected selected = selectedPart(selection, *line, row.lineEnd);
    if (row.drawn && row.selected == selected) {
      painter.copy(row.cells);
    } else {
      drawRow(text_, painter, *line, row.lineEnd, textAttribute);
      row.drawn = true;
      row.line = *line;
      row.selected = selected;
      painter.keep(row.cells);
    }
    line = row.lineEnd < text_.textEnd() ? std::optional(row.lineEnd + 1) : std::nullopt;
  }
  drawn_.endFrame();
  screen.gotoXY(screen.interior().toWindow(rows.toScreen(cursorInView())));
  screen.setCursorVisible(true);
}

}  // namespace vorn
