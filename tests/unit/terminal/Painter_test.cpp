#include "runtime/terminal/Painter.h"

#include <gtest/gtest.h>

#include <random>

#include "runtime/core/CodePage437.h"
#include "tests/unit/terminal/ScreenModel.h"

namespace vorn {
namespace {

using test::ScreenModel;

CellGrid blankGrid() { return CellGrid{}; }

void put(CellGrid& grid, int row, int col, std::string_view text, std::uint8_t attr = 7) {
  for (char c : text) grid[row][col++] = Cell{static_cast<std::uint8_t>(c), attr};
}

// The model shows `grid` in its top-left rows x cols, glyph and colour.
void expectShows(const ScreenModel& model, const CellGrid& grid, bool utf8, int rows = screenRows,
                 int cols = screenCols) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      Cell cell = grid[r][c];
      char32_t glyph = utf8 ? cp437::toUnicode(cell.ch) : static_cast<char32_t>(cp437::asciiFallback(cell.ch));
      ASSERT_EQ(model.at(r, c).glyph, glyph) << "at " << r << "," << c;
      ASSERT_EQ(model.at(r, c).attr, cell.attr) << "at " << r << "," << c;
    }
  }
}

struct Fixture {
  explicit Fixture(bool utf8, int rows = screenRows, int cols = screenCols) : painter(utf8), model(rows, cols) {
    painter.resize(rows, cols);
    model.apply(painter.clear());
  }
  std::string paint(const CellGrid& grid, ScreenPos cursor = {}, bool visible = true) {
    std::string out = painter.paint(grid, cursor, visible, false);
    model.apply(out);
    return out;
  }
  Painter painter;
  ScreenModel model;
};

TEST(Painter, RandomFramesAlwaysReproduceTheGrid) {
  for (bool utf8 : {true, false}) {
    Fixture f(utf8);
    std::mt19937 random(utf8 ? 1 : 2);
    CellGrid grid = blankGrid();
    for (int frame = 0; frame < 200; ++frame) {
      int changes = frame % 10 == 0 ? 2000 : static_cast<int>(random() % 40);
      for (int i = 0; i < changes; ++i) {
        auto& cell = grid[random() % screenRows][random() % screenCols];
        cell.ch = static_cast<std::uint8_t>(random());
        if (random() % 4 == 0) cell.attr = static_cast<std::uint8_t>(random());
      }
      ScreenPos cursor{static_cast<int>(random() % screenRows), static_cast<int>(random() % screenCols)};
      f.paint(grid, cursor, frame % 3 != 0);
      expectShows(f.model, grid, utf8);
      ASSERT_EQ(f.model.row(), cursor.row);
      ASSERT_EQ(f.model.col(), cursor.col);
      ASSERT_EQ(f.model.cursorVisible, frame % 3 != 0);
    }
    EXPECT_FALSE(f.model.scrolled);
    EXPECT_FALSE(f.model.strayControl);
    EXPECT_FALSE(f.model.unknownSequence);
  }
}

TEST(Painter, NoCellContentBecomesAControlCode) {
  for (bool utf8 : {true, false}) {
    Fixture f(utf8);
    CellGrid grid = blankGrid();
    for (int b = 0; b < 256; ++b) grid[b / 80][b % 80] = Cell{static_cast<std::uint8_t>(b), 7};
    std::string out = f.paint(grid);
    expectShows(f.model, grid, utf8);
    EXPECT_FALSE(f.model.strayControl);
    if (!utf8) {
      for (char c : out) ASSERT_LT(static_cast<std::uint8_t>(c), 0x80) << "not ASCII";
    }
  }
}

TEST(Painter, FirstFrameSendsOnlyWhatDiffersFromTheClearedScreen) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  put(grid, 0, 0, "Hi");
  EXPECT_EQ(f.paint(grid), "Hi\r\x1b[?25h");
  EXPECT_EQ(f.paint(grid), "");  // nothing changed: nothing sent
}

TEST(Painter, OneChangedCellIsAShortUpdate) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  put(grid, 3, 0, "some text on a row");
  f.paint(grid, {3, 18});
  grid[10][40].ch = 'x';
  EXPECT_EQ(f.paint(grid, {10, 41}), "\x1b[11;41Hx");
  // Typing on: no cursor move at all.
  grid[10][41].ch = 'y';
  EXPECT_EQ(f.paint(grid, {10, 42}), "y");
}

TEST(Painter, ShortSkipsRewriteAndLongSkipsMoveForward) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  f.paint(grid);
  grid[0][0].ch = 'a';
  grid[0][2].ch = 'b';   // one blank between: rewritten
  grid[0][20].ch = 'c';  // a long gap: cursor forward
  EXPECT_EQ(f.paint(grid, {0, 21}), "a b\x1b[17Cc");
  expectShows(f.model, grid, true);
}

TEST(Painter, ColoursChangeOnlyWhereTheyDiffer) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  put(grid, 0, 0, "ab", 0x1E);
  put(grid, 0, 2, "cd", 0x1F);
  EXPECT_EQ(f.paint(grid, {0, 4}), "\x1b[93;44mab\x1b[97mcd\x1b[?25h");
}

TEST(Painter, BottomRightCellNeverScrolls) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  put(grid, 24, 78, "XY");
  put(grid, 0, 0, "T");
  f.paint(grid, {0, 1});
  expectShows(f.model, grid, true);
  EXPECT_FALSE(f.model.scrolled);
  EXPECT_EQ(f.model.at(0, 0).glyph, U'T');
}

TEST(Painter, SgrMapping) {
  struct Case {
    std::optional<std::uint8_t> from;
    std::uint8_t to;
    const char* sgr;
  };
  for (const Case& c : {
           Case{std::nullopt, 0x07, "0;37;40"},
           Case{std::nullopt, 0x0F, "0;97;40"},
           Case{std::nullopt, 0x1E, "0;93;44"},  // yellow on blue
           Case{std::nullopt, 0x4F, "0;97;41"},  // white on red
           Case{std::nullopt, 0x36, "0;33;46"},  // brown on cyan
           Case{std::nullopt, 0x8C, "0;91;40;5"},
           Case{0x07, 0x0F, "97"},
           Case{0x07, 0x17, "44"},
           Case{0x87, 0x07, "25"},
           Case{0x07, 0xF0, "30;47;5"},
       })
    EXPECT_EQ(sgrChange(c.from, c.to), c.sgr) << int(c.to);
}

TEST(Painter, ForgetClearsAndRepaintsEverything) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  put(grid, 5, 5, "kept");
  f.paint(grid);
  f.model.apply("\x1b[2J");  // the terminal lost its picture
  f.painter.forget();
  std::string out = f.paint(grid);
  EXPECT_TRUE(out.starts_with("\x1b[0;37;40m\x1b[H\x1b[2J")) << out;
  expectShows(f.model, grid, true);
}

TEST(Painter, SmallTerminalShowsWhatFitsAndSaysSo) {
  Fixture f(true, 20, 60);
  CellGrid grid = blankGrid();
  for (int r = 0; r < screenRows; ++r) put(grid, r, 0, std::string(screenCols, static_cast<char>('A' + r)));
  f.paint(grid, {24, 79});
  for (int r = 0; r < 19; ++r) EXPECT_EQ(f.model.at(r, 59).glyph, static_cast<char32_t>('A' + r));
  std::u32string lastRow;
  for (int c = 0; c < 60; ++c) lastRow.push_back(f.model.at(19, c).glyph);
  EXPECT_TRUE(lastRow.starts_with(U"Terminal too small: 80x25 needed"));
  EXPECT_FALSE(f.model.cursorVisible);  // the cursor is off the visible part
  EXPECT_FALSE(f.model.scrolled);
  // On the notice's row the cursor would stand on the notice: hidden too.
  f.paint(grid, {19, 3});
  EXPECT_FALSE(f.model.cursorVisible);
  f.paint(grid, {18, 3});
  EXPECT_TRUE(f.model.cursorVisible);
}

TEST(Painter, SynchronizedFramesAreWrapped) {
  Painter painter(true);
  painter.clear();
  CellGrid grid = blankGrid();
  grid[0][0].ch = 'z';
  EXPECT_EQ(painter.paint(grid, {0, 1}, true, true), "\x1b[?2026hz\x1b[?25h\x1b[?2026l");
  EXPECT_EQ(painter.paint(grid, {0, 1}, true, true), "");
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// A wide character's two cells: its scalar in the first, the second marked.
void putWide(CellGrid& grid, int row, int col, char32_t c) {
  grid[row][col] = Cell{' ', 7, false, c, true};
  grid[row][col + 1] = Cell{' ', 7, true};
}

TEST(PainterWide, AWideCharacterIsWrittenOnceForItsTwoCells) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  putWide(grid, 0, 0, U'\u6F22');
  grid[0][2].ch = 'x';
  EXPECT_EQ(f.paint(grid, {0, 3}), "\xE6\xBC\xA2x\x1b[?25h");  // the terminal's cursor moved two columns
  grid[0][0] = Cell{'a', 7};  // over the first half: the second half is written again too
  grid[0][1] = Cell{'b', 7};
  EXPECT_EQ(f.paint(grid, {0, 3}), "\rabx");  // x: rewritten rather than skipped
  putWide(grid, 0, 1, U'\u6F22');
  grid[0][0] = Cell{'?', 7};
  EXPECT_EQ(f.paint(grid, {0, 3}), "\r?\xE6\xBC\xA2");
}

TEST(PainterWide, AHalfWithoutItsOtherHalfIsAStandIn) {
  for (bool utf8 : {true, false}) {
    Fixture f(utf8);
    CellGrid grid = blankGrid();
    putWide(grid, 0, 0, U'\u6F22');
    grid[0][1] = Cell{'z', 7};  // a window's frame over the second half
    grid[0][3].wideTail = true;  // a second half without its first
    EXPECT_EQ(f.paint(grid, {0, 4}), "?z  \x1b[?25h") << utf8;
    putWide(grid, 1, 0, U'\u6F22');
    EXPECT_EQ(f.paint(grid, {1, 2}), utf8 ? "\r\n\xE6\xBC\xA2" : "\r\n??");
  }
}

}  // namespace
}  // namespace vorn
