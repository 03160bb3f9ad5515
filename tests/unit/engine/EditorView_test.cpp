#include "runtime/engine/EditorView.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "runtime/terminal/CellContent.h"

namespace vorn {
namespace {

// A window of `rows` text rows below its title line.
Rect window(int rows, int columns) { return Rect{0, 0, rows + 1, columns}; }

std::string numberedLines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "line " + std::to_string(i) + "\n";
  return lines;
}

int cursorRow(const EditorView& view) { return view.cursorInView().row; }

std::array<int, 4> placeAndSize(const Rect& r) { return {r.top, r.left, r.height, r.width}; }

TEST(EditorView, PagesAndGoToLine) {
  TextModel text(numberedLines(50));
  EditorView view(text, window(10, 20));
  view.pageDown(false);
  EXPECT_EQ(text.line(), LineNumber(10));
  view.ensureCursorVisible();
  EXPECT_EQ(cursorRow(view), 0);  // the page scrolled with the cursor
  view.pageUp(false);
  EXPECT_EQ(text.line(), LineNumber(0));
  // Go to line puts its line a third from the top, near or far, as far as
  // the text's end allows.
  view.gotoLine(LineNumber(2));
  view.ensureCursorVisible();
  EXPECT_EQ(cursorRow(view), 2);
  view.gotoLine(LineNumber(41));
  EXPECT_EQ(text.line(), LineNumber(41));
  view.ensureCursorVisible();
  EXPECT_EQ(cursorRow(view), 3);
  view.gotoLine(LineNumber(50));
  EXPECT_EQ(text.line(), LineNumber(50));  // the empty last line
  view.ensureCursorVisible();
  EXPECT_EQ(cursorRow(view), 9);  // on the last row: the view stops at the end
  for (int i = 0; i < 10; ++i) text.moveUp(false);
  view.ensureCursorVisible();
  EXPECT_EQ(cursorRow(view), 0);  // near: the view follows line by line
  text.moveTextEnd(false);
  text.moveTextStart(false);
  view.ensureCursorVisible();
  EXPECT_EQ(cursorRow(view), 0);
}

TEST(EditorView, LongLineScrollsSidewaysWithTheCursor) {
  TextModel text(std::string(1000, 'x') + "\nshort");
  EditorView view(text, window(5, 78));
  text.moveLineEnd(false);
  view.ensureCursorVisible();
  EXPECT_GT(view.place().left.value, 1000u - 78);
  EXPECT_LE(view.place().left.value, 1000u);
  text.moveDown(false);
  view.ensureCursorVisible();
  EXPECT_EQ(view.place().left.value, 0u);
}

// PgDn, the wheel and Ctrl-Down stop where the last line stands on the
// view's last row; a text shorter than the view does not scroll at all.
TEST(EditorView, ScrollingStopsAtTheTextsEnd) {
  const std::string lines = numberedLines(30);
  struct Case {
    std::string text;
    std::function<void(TextModel&, EditorView&)> scroll;
    std::size_t firstLineShown;  // from 0
  };
  // 7 lines, or 31 lines in 10 rows.
  const std::vector<Case> cases = {
      {"1\n2\n3\n4\n5\n6\n7", [](TextModel&, EditorView& v) { v.pageDown(false); }, 0},
      {"1\n2\n3\n4\n5\n6\n7", [](TextModel&, EditorView& v) { v.scroll(3); v.scroll(3); v.scroll(3); }, 0},
      {"1\n2\n3\n4\n5\n6\n7", [](TextModel&, EditorView& v) { for (int i = 0; i < 10; ++i) v.scroll(1); }, 0},
      {lines, [](TextModel&, EditorView& v) { for (int i = 0; i < 5; ++i) v.pageDown(false); }, 21},
      {lines, [](TextModel&, EditorView& v) { v.scroll(100); }, 21},
      {lines, [](TextModel& t, EditorView&) { t.moveTextEnd(false); }, 21},
  };
  for (const Case& c : cases) {
    TextModel text(c.text);
    EditorView view(text, window(10, 78));
    view.ensureCursorVisible();
    c.scroll(text, view);
    view.ensureCursorVisible();
    EXPECT_EQ(text.buffer().lineOf(view.place().top.value), c.firstLineShown) << c.text.size();
    EXPECT_LT(cursorRow(view), 10);
  }
}

// The first line shown stays the same line when edits above it add or take
// lines; one that takes the line itself leaves the line the edit reached.
TEST(EditorView, EditsAboveTheViewKeepItsFirstLine) {
  TextModel text(numberedLines(30));
  EditorView view(text, window(10, 78));
  text.moveTextEnd(false);
  view.ensureCursorVisible();
  ASSERT_EQ(text.buffer().lineOf(view.place().top.value), 21u);
  text.moveTextStart(false);
  text.pasteText("new\nlines\n");
  EXPECT_EQ(text.buffer().slice(view.place().top.value, 7), "line 22");
  text.moveDown(true);
  text.moveDown(true);
  text.moveDown(true);
  text.cut();
  EXPECT_EQ(text.buffer().slice(view.place().top.value, 7), "line 22");
  text.selectAll();
  text.deleteSelection();
  EXPECT_EQ(view.place().top, TextOffset());
}

// A window of another size lays the view out again: the text rows and the
// cursor's cell follow the new size.
TEST(EditorView, AResizedWindowLaysTheViewOutAgain) {
  TextModel text(numberedLines(50) + std::string(100, 'x'));
  EditorView view(text, Rect{1, 1, 22, 78});
  text.moveTextEnd(false);
  view.ensureCursorVisible();
  EXPECT_EQ(placeAndSize(view.textRows()), (std::array{2, 1, 21, 78}));
  EXPECT_EQ(view.cursorInView(), (WindowPos{20, 58}));
  view.resize(Rect{0, 0, 6, 30});
  view.ensureCursorVisible();
  EXPECT_EQ(placeAndSize(view.textRows()), (std::array{1, 0, 5, 30}));
  // The text's last line stands on the last of the fewer rows.
  EXPECT_EQ(view.cursorInView(), (WindowPos{4, 22}));
}

// The cells of a screen's first `columns` columns, row by row.
std::vector<std::string> shownRows(const Screen& screen, int columns) {
  std::vector<std::string> rows;
  for (int r = 0; r < screen.rows(); ++r) {
    std::string row;
    for (int c = 0; c < columns; ++c) {
      const Cell& cell = screen.cells()[r][c];
      if (!cell.wideTail) appendCellUtf8(row, cell);
      row += cell.attr == 0x07 ? "" : "|" + std::to_string(cell.attr) + "|";
    }
    rows.push_back(row);
  }
  return rows;
}

// The rows a view keeps from its last frame show what a view drawing the
// text afresh shows, after each of these steps in turn: moves that scroll
// up, down and sideways, edits inside, across and between the lines shown,
// a selection growing and going, an undo, another character set.
TEST(EditorView, RowsKeptFromTheLastFrameShowWhatDrawingAfreshShows) {
  std::string lines;
  for (int i = 1; i <= 30; ++i)
    lines += "line " + std::to_string(i) + (i % 3 ? "\t\xE6\xBC\xA2\xE5\xAD\x97 end" : " a longer line of text") + "\n";
  using Step = std::function<void(TextModel&, EditorView&)>;
  auto times = [](int n, void (TextModel::*move)(bool), bool extend) {
    return [=](TextModel& t, EditorView&) { for (int i = 0; i < n; ++i) (t.*move)(extend); };
  };
  const std::vector<Step> steps = {
      times(12, &TextModel::moveDown, false),
      [](TextModel& t, EditorView&) { t.typeByte('x'); },
      [](TextModel& t, EditorView&) { t.newLine(); },
      [](TextModel& t, EditorView&) { t.backspace(); },
      [](TextModel& t, EditorView&) { t.pasteText("a\nb\nc"); },
      times(2, &TextModel::moveUp, true),
      times(3, &TextModel::moveRight, true),
      [](TextModel& t, EditorView&) { t.deleteSelection(); },
      times(1, &TextModel::moveLineEnd, false),
      times(1, &TextModel::moveLineStart, false),
      [](TextModel& t, EditorView&) { t.undo(); },
      [](TextModel&, EditorView& v) { v.scroll(-3); },
      [](TextModel& t, EditorView&) { t.deleteLine(); },
      times(9, &TextModel::moveDown, false),
      [](TextModel& t, EditorView&) { t.useCharacterSet(CharsetKind::pc); },
      times(1, &TextModel::moveTextEnd, false),
      [](TextModel& t, EditorView&) { t.typeByte('z'); },
  };
  TextModel kept(lines, TextOffset(), CharsetKind::utf8);
  EditorView keptView(kept, window(8, 20));
  Screen keptScreen;
  keptView.draw(keptScreen, "t", 0x07);
  for (std::size_t n = 0; n < steps.size(); ++n) {
    steps[n](kept, keptView);
    keptView.draw(keptScreen, "t", 0x07);
    TextModel fresh(lines, TextOffset(), CharsetKind::utf8);
    EditorView freshView(fresh, window(8, 20));
    for (std::size_t i = 0; i <= n; ++i) {
      steps[i](fresh, freshView);
      freshView.ensureCursorVisible();
    }
    Screen freshScreen;
    freshView.draw(freshScreen, "t", 0x07);
    EXPECT_EQ(shownRows(keptScreen, 20), shownRows(freshScreen, 20)) << "after step " << n;
  }
}

TEST(EditorViewUtf8, WideCharactersTakeTwoCellsAndAreNeverCutInHalf) {
  Screen screen;
  TextModel e("ab\xE6\xBC\xA2\xE5\xAD\x97\n\x01" "x", TextOffset(), CharsetKind::utf8);
  EditorView(e, Rect{0, 0, 3, 5}).draw(screen, "t", 0x07);
  const auto& row = screen.cells()[1];
  EXPECT_EQ(row[1].ch, 'b');
  EXPECT_EQ(row[2].unicode, U'\u6F22');
  EXPECT_TRUE(row[3].wideTail);
  EXPECT_EQ(row[4].ch, '?');  // 字 would reach past the window's edge
  EXPECT_EQ(row[4].unicode, 0u);
  const auto& second = screen.cells()[2];
  EXPECT_EQ(second[0].ch, 1);  // a control byte: its PC glyph, colours swapped
  EXPECT_EQ(second[0].attr, swappedColours(0x07));
  EXPECT_EQ(second[1].attr, 0x07);
  std::string wide;
  for (int i = 0; i < 20; ++i) wide += "\xE6\xBC\xA2";
  TextModel scrolled(wide, TextOffset(wide.size()), CharsetKind::utf8);
  EditorView scrolledView(scrolled, Rect{0, 0, 3, 8});
  scrolledView.draw(screen, "t", 0x07);
  ASSERT_EQ(scrolledView.place().left.value, 35u);  // inside the wide character at 34
  EXPECT_EQ(screen.cells()[1][0].ch, '?');
  EXPECT_EQ(screen.cells()[1][1].unicode, U'\u6F22');
  EXPECT_TRUE(screen.cells()[1][2].wideTail);
  TextModel pc("\x01\xE6", TextOffset());
  EditorView(pc, Rect{0, 0, 3, 5}).draw(screen, "t", 0x07);
  EXPECT_EQ(screen.cells()[1][0], (Cell{1, 0x07}));
  EXPECT_EQ(screen.cells()[1][1], (Cell{0xE6, 0x07}));
}

// Each character of a line in its cells: a cluster whole in one (or two
// for a wide one, the second ""), and a character that a terminal would
// measure otherwise than utf8proc as stand-ins of its width, set apart ('x'
// in `swapped`).
TEST(EditorViewUtf8, ClustersDrawWholeAndCharactersMeasuredOtherwiseAsStandIns) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> cells;
    std::string swapped;
  };
  const std::vector<Case> cases = {
      {"Hebrew with points", "\xD7\xA9\xD6\xB8\xD7\x81\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D",
       {"\xD7\xA9\xD6\xB8\xD7\x81", "\xD7\x9C", "\xD7\x95\xD6\xB9", "\xD7\x9D"}, "...."},
      {"Devanagari with a virama and vowel signs", "\xE0\xA4\xA8\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
       {"\xE0\xA4\xA8", "\xE0\xA4\xB8\xE0\xA5\x8D", "\xE0\xA4\xA4\xE0\xA5\x87"}, "..."},
      {"a spacing vowel sign takes a column", "\xE0\xA4\xB9\xE0\xA4\xBF" "a", {"\xE0\xA4\xB9\xE0\xA4\xBF", "", "a"}, "..."},
      {"Thai with vowel and tone marks", "\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88\xE0\xB8\x99\xE0\xB8\xB5\xE0\xB9\x88",
       {"\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88", "\xE0\xB8\x99\xE0\xB8\xB5\xE0\xB9\x88"}, ".."},
      {"a mark composed where Unicode has the letter", "e\xCC\x81q\xCC\x87", {"\xC3\xA9", "q\xCC\x87"}, ".."},
      {"an emoji sequence joined by ZWJs",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7" "a",
       {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "", "a"}, "..."},
      {"a flag", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7" "a", {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "", "a"}, "..."},
      {"newer than the C library's table", "A\xF0\x9F\xAB\xA8" "B", {"A", "?", "?", "B"}, ".xx."},
      {"in a sequence", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\xAB\xA8" "B", {"?", "?", "B"}, "xx."},
      {"a vowel jamo alone", "A\xE1\x85\xA1" "B", {"A", "?", "B"}, ".x."},
      {"unassigned", "A\xCD\xB8" "B", {"A", "?", "B"}, ".x."},  // U+0378
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    TextModel text(c.line, TextOffset(), CharsetKind::utf8);
    EditorView(text, Rect{0, 0, 2, 20}).draw(screen, "t", 0x07);
    std::vector<std::string> cells;
    std::string swapped;
    for (std::size_t col = 0; col < c.cells.size(); ++col) {
      const Cell& cell = screen.cells()[1][col];
      std::string shown;
      if (!cell.wideTail) appendCellUtf8(shown, cell);
      cells.push_back(shown);
      swapped += cell.attr == swappedColours(0x07) ? 'x' : '.';
    }
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(swapped, c.swapped);
    EXPECT_EQ(screen.cells()[1][c.cells.size()], (Cell{' ', 0x07}));
  }
}

}  // namespace
}  // namespace vorn
