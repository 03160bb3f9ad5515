#include "runtime/terminal/Painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "runtime/core/CodePage437.h"
#include "runtime/terminal/ClusterTable.h"
#include "tests/unit/terminal/ScreenModel.h"

namespace vorn {
namespace {

using test::ScreenModel;

// Its cells equal those of a cleared terminal, so a first frame sends nothing for them.
CellGrid blankGrid() { return CellGrid{}; }

// Each byte is a character code for one cell; the text must end within the row.
void put(CellGrid& grid, int row, int col, std::string_view text, std::uint8_t attr = 7) {
  for (char c : text) grid[row][col++] = Cell{static_cast<std::uint8_t>(c), attr};
}

// The model shows `grid` in its top-left rows x cols, glyph and colour.
void expectShows(const ScreenModel& model, const CellGrid& grid, bool utf8, int rows = screenRows,
                 int cols = screenCols) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      Cell cell = grid[r][c];
      // Without UTF-8 the terminal is expected to show the ASCII fallback of the code.
      char32_t glyph = utf8 ? cp437::toUnicode(cell.ch) : static_cast<char32_t>(cp437::asciiFallback(cell.ch));
      // ASSERT leaves only this helper: the first wrong cell ends the comparison, but the calling
      // test goes on.
      ASSERT_EQ(model.at(r, c).glyph, glyph) << "at " << r << "," << c;
      ASSERT_EQ(model.at(r, c).attr, cell.attr) << "at " << r << "," << c;
    }
  }
}

// Keeps painter and model in step. The constructor applies the clearing bytes, so both start from
// the same blank picture, and later frames should go through paint; output that is not applied
// would leave the model behind what the painter believes is shown.
struct Fixture {
  explicit Fixture(bool utf8, int rows = screenRows, int cols = screenCols, DrawingAbilities abilities = {})
      : painter(utf8, abilities), model(rows, cols) {
    painter.resize(rows, cols);
    model.apply(painter.clear());
  }
  std::string paint(const CellGrid& grid, ScreenPos cursor = {}, bool visible = true) {
    // The last argument leaves out the synchronized-frame wrapping, so expected strings need not
    // contain it.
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
      // Every tenth frame, the first included, changes much of the screen; the others change 0 to
      // 39 cells.
      int changes = frame % 10 == 0 ? 2000 : static_cast<int>(random() % 40);
      for (int i = 0; i < changes; ++i) {
        auto& cell = grid[random() % screenRows][random() % screenCols];
        cell.ch = static_cast<std::uint8_t>(random());
        if (random() % 4 == 0) cell.attr = static_cast<std::uint8_t>(random());
      }
      ScreenPos cursor{static_cast<int>(random() % screenRows), static_cast<int>(random() % screenCols)};
      f.paint(grid, cursor, frame % 3 != 0);
      expectShows(f.model, grid, utf8);
      // The position must be right even in frames where the cursor is hidden.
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
    // Codes 0 to 255 fill rows 0 to 2 and row 3 up to column 15, as 255 is 3 * 80 + 15. Among them
    // are codes such as 0x1B and 0x0A, which would act as controls if sent raw.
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
  // The clear left the cursor at the top left, so the text needs no move. The carriage return
  // brings the cursor back to column 0, and the last sequence shows it for the first time.
  EXPECT_EQ(f.paint(grid), "Hi\r\x1b[?25h");
  EXPECT_EQ(f.paint(grid), "");  // nothing changed: nothing sent
}

TEST(Painter, OneChangedCellIsAShortUpdate) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  put(grid, 3, 0, "some text on a row");
  f.paint(grid, {3, 18});
  grid[10][40].ch = 'x';
  // Terminal positions count from 1, so row 10, column 40 is 11;41. Writing the x leaves the
  // cursor at column 41, where it is wanted, so no second move follows.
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
  // After the b the cursor is at column 3, and 20 - 3 makes the move 17. Rewriting the one blank
  // between a and b costs a byte, less than any move sequence.
  EXPECT_EQ(f.paint(grid, {0, 21}), "a b\x1b[17Cc");
  expectShows(f.model, grid, true);
}

TEST(Painter, ColoursChangeOnlyWhereTheyDiffer) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  put(grid, 0, 0, "ab", 0x1E);
  put(grid, 0, 2, "cd", 0x1F);
  // From attribute 7 both colours change, to yellow on blue. From 0x1E to 0x1F only the foreground
  // differs, so 44 is not sent again.
  EXPECT_EQ(f.paint(grid, {0, 4}), "\x1b[93;44mab\x1b[97mcd\x1b[?25h");
}

TEST(Painter, BottomRightCellNeverScrolls) {
  Fixture f(true);
  CellGrid grid = blankGrid();
  // Writing the last column of the last row can make a terminal wrap and scroll; the T on row 0
  // would then be lost.
  put(grid, 24, 78, "XY");
  put(grid, 0, 0, "T");
  f.paint(grid, {0, 1});
  expectShows(f.model, grid, true);
  EXPECT_FALSE(f.model.scrolled);
  EXPECT_EQ(f.model.at(0, 0).glyph, U'T');
}

TEST(Painter, SgrMapping) {
  // With no known colours before, the string starts with a reset and names both colours; otherwise
  // it names only what differs. The attribute holds the foreground in its low four bits, the
  // background in the next three and blinking in the top one. For example, 0x07 to 0xF0 gives 30
  // for black, 47 for white behind it and 5 for blinking.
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
  // Without this the painter would still take its last frame as shown and send nothing for the
  // unchanged grid.
  f.painter.forget();
  std::string out = f.paint(grid);
  // The colours are reset before the clear, since a terminal may erase with the current
  // background.
  EXPECT_TRUE(out.starts_with("\x1b[0;37;40m\x1b[H\x1b[2J")) << out;
  expectShows(f.model, grid, true);
}

// A frame laid out for a larger terminal (the screen has not followed a
// resize yet) shows as far as it fits.
TEST(Painter, ALargerFrameShowsWhatFits) {
  Fixture f(true, 20, 60);
  CellGrid grid = blankGrid();
  for (int r = 0; r < screenRows; ++r) put(grid, r, 0, std::string(screenCols, static_cast<char>('A' + r)));
  f.paint(grid, {24, 79});
  for (int r = 0; r < 20; ++r) EXPECT_EQ(f.model.at(r, 59).glyph, static_cast<char32_t>('A' + r));
  EXPECT_FALSE(f.model.cursorVisible);  // the cursor is off the visible part
  EXPECT_FALSE(f.model.scrolled);
  f.paint(grid, {19, 59});
  EXPECT_TRUE(f.model.cursorVisible);
}

TEST(Painter, SynchronizedFramesAreWrapped) {
  // Used without Fixture, whose paint never asks for a synchronized frame.
  Painter painter(true);
  painter.clear();
  CellGrid grid = blankGrid();
  grid[0][0].ch = 'z';
  EXPECT_EQ(painter.paint(grid, {0, 1}, true, true), "\x1b[?2026hz\x1b[?25h\x1b[?2026l");
  // An unchanged frame sends nothing, not even the wrapping.
  EXPECT_EQ(painter.paint(grid, {0, 1}, true, true), "");
}

// Every ability a terminal such as xterm has, and sets that lack some.
DrawingAbilities allAbilities() {
  return DrawingAbilities{.scrollRegion = true, .insertLines = true, .insertChars = true, .deleteChars = true,
                           .saveCursor = true, .columnAddress = true, .cursorBack = true, .backColourErase = true,
                           .tabs = true};
}

// Where tabs land exactly on the next change they are the shortest way
// forward; elsewhere the cursor moves as without them.
TEST(Painter, TabsMoveTheCursorWhereTheyLandOnTheCell) {
  DrawingAbilities tabs{.tabs = true};
  struct Case {
    DrawingAbilities abilities;
    int col;
    const char* sent;
  };
  // After the a the cursor is at column 1, and tab stops lie every 8 columns. Column 8 takes one
  // tab instead of a four-byte move. Column 12 lies between stops, so the move is 12 - 1 = 11.
  // Column 72 would take nine tabs, while its move is five bytes.
  for (const Case& c : {
           Case{tabs, 8, "\tz"},
           Case{tabs, 16, "\t\tz"},
           Case{tabs, 12, "\x1b[11Cz"},   // the tabs would pass it
           Case{tabs, 72, "\x1b[71Cz"},   // nine tabs: longer than the move
           Case{{}, 8, "\x1b[7Cz"},
       }) {
    Fixture f(true, screenRows, screenCols, c.abilities);
    CellGrid grid = blankGrid();
    put(grid, 0, 0, "a");
    f.paint(grid, {0, 1});
    grid[0][c.col].ch = 'z';
    EXPECT_EQ(f.paint(grid, {0, c.col + 1}), c.sent) << c.col;
    expectShows(f.model, grid, true);
  }
}

struct AbilityCase {
  const char* name;
  DrawingAbilities abilities;
};

// From all abilities down to none. Where a shortcut cannot be used the painter has to reach the
// same picture another way.
std::vector<AbilityCase> abilityCases() {
  DrawingAbilities noBce = allAbilities(), noSave = allAbilities(), noInsertLines = allAbilities(),
                    onlyChars = {};
  noBce.backColourErase = false;  // tmux, screen
  noSave.saveCursor = false;
  noInsertLines.insertLines = false;
  onlyChars.insertChars = onlyChars.deleteChars = true;
  return {{"all", allAbilities()}, {"no bce", noBce},           {"no cursor save", noSave},
          {"no insert line", noInsertLines}, {"only characters", onlyChars}, {"none", {}}};
}

// An editor-like screen: a framed window with a title row, lines of text,
// a status row.
constexpr std::uint8_t frameAttr = 0x0F, textAttr = 0x07, titleAttr = 0x70;
// Row 0 is the upper frame, 1 the title, 23 the lower frame and 24 the status row; the text has
// the 21 rows between.
constexpr int firstTextRow = 2, lastTextRow = 22;

void putGlyphs(CellGrid& grid, int row, int col, std::initializer_list<std::uint8_t> glyphs, std::uint8_t attr) {
  for (std::uint8_t g : glyphs) grid[row][col++] = Cell{g, attr};
}

std::string randomLine(std::mt19937& random) {
  // 0 to 89 characters, so some lines are empty and some are longer than the 78 columns inside the
  // frame.
  std::string line(random() % 90, ' ');
  for (char& c : line) c = random() % 6 == 0 ? ' ' : static_cast<char>('a' + random() % 26);
  return line;
}

void putTextRow(CellGrid& grid, int row, const std::string& line) {
  // Filling the row first also removes colours left by a selection. Text beyond column 78 is cut,
  // which keeps the frame in column 79.
  grid[row].fill(Cell{' ', textAttr});
  grid[row][0] = grid[row][79] = Cell{0xB3, frameAttr};  // │
  for (std::size_t i = 0; i < line.size() && i < 78; ++i) grid[row][1 + i].ch = static_cast<std::uint8_t>(line[i]);
}

void putTitle(CellGrid& grid, int line, int column) {
  // The whole row is written anew, so a shorter number leaves no digits of a longer one behind.
  grid[1].fill(Cell{' ', titleAttr});
  grid[1][0] = grid[1][79] = Cell{0xB3, frameAttr};
  put(grid, 1, 2, "Line " + std::to_string(line) + "  Col " + std::to_string(column), titleAttr);
}

// Draws its lines from the caller's generator, so the same seed gives the same screen and the same
// edits after it.
CellGrid editorScreen(std::mt19937& random) {
  CellGrid grid = blankGrid();
  grid[0].fill(Cell{0xC4, frameAttr});
  grid[23].fill(Cell{0xC4, frameAttr});
  putGlyphs(grid, 0, 0, {0xDA}, frameAttr);
  putGlyphs(grid, 0, 79, {0xBF}, frameAttr);
  putGlyphs(grid, 23, 0, {0xC0}, frameAttr);
  putGlyphs(grid, 23, 79, {0xD9}, frameAttr);
  putTitle(grid, 1, 1);
  for (int r = firstTextRow; r <= lastTextRow; ++r) putTextRow(grid, r, randomLine(random));
  put(grid, 24, 0, std::string(80, ' '), titleAttr);
  put(grid, 24, 1, "F1 Help  F10 Save  Esc Quit", titleAttr);
  return grid;
}

// The text rows top..bottom scrolled by `lines` (up when positive), new lines
// coming in.
void scrollText(CellGrid& grid, int top, int bottom, int lines, std::mt19937& random) {
  // Rows are read from this copy because, scrolling down, each source row has already been
  // overwritten in the grid.
  CellGrid before = grid;
  for (int r = top; r <= bottom; ++r) {
    int from = r + lines;
    // A row whose source lies outside the range gets a new line. Scrolling rows 2 to 22 up by 1,
    // row 22 would take row 23, the frame, and so is filled anew.
    if (from >= top && from <= bottom) {
      grid[r] = before[from];
    } else {
      putTextRow(grid, r, randomLine(random));
    }
  }
}

// In a text row, `count` characters typed at `col` (deleted when negative);
// the frame stays.
void shiftText(CellGrid& grid, int row, int col, int count, std::mt19937& random) {
  auto& cells = grid[row];
  if (count > 0) {
    // Goes from right to left so that each cell is read before it is overwritten. With col 20 and
    // count 1, cell 78 takes 77 and so on to 21 taking 20; the old cell 78 is lost and the frame
    // in 79 stays.
    for (int c = 78; c >= col + count; --c) cells[c] = cells[c - count];
    for (int c = col; c < col + count && c < 79; ++c) cells[c] = Cell{static_cast<std::uint8_t>('A' + random() % 26), textAttr};
  } else {
    // Here count is negative, so c - count lies to the right, and left to right is the order that
    // reads before it writes.
    for (int c = col; c - count <= 78; ++c) cells[c] = cells[c - count];
    // The cells freed at the right end, just 78 for a count of -1, get a blank or a z, so what
    // comes in is not always blank.
    for (int c = 79 + count; c <= 78; ++c) cells[c] = Cell{static_cast<std::uint8_t>(random() % 2 ? ' ' : 'z'), textAttr};
  }
}

// One editing step's worth of change, picked at random.
ScreenPos changeAtRandom(CellGrid& grid, std::mt19937& random, int frame) {
  int row = firstTextRow + static_cast<int>(random() % (lastTextRow - firstTextRow + 1));
  int col = 1 + static_cast<int>(random() % 78);
  // Values 6 and 7 change no text: 6 and 7 part here, as 6 scatters random codes and 7 leaves only
  // the title and the cursor to change.
  switch (random() % 8) {
    case 0:
    case 1: {
      // Usually the whole text scrolls; one time in four only the part from the chosen row down
      // does, as when an editor inserts or removes a line.
      int top = random() % 4 == 0 ? row : firstTextRow;
      int lines = 1 + static_cast<int>(random() % 3);
      scrollText(grid, top, lastTextRow, random() % 2 ? lines : -lines, random);
      break;
    }
    case 2:
    case 3:
      shiftText(grid, row, col, 1 + static_cast<int>(random() % 3), random);
      break;
    case 4:
      shiftText(grid, row, col, -1 - static_cast<int>(random() % 9), random);
      break;
    case 5:  // a selection
      for (int c = col; c < 79 && c < col + 20; ++c) grid[row][c].attr = 0x1F;
      break;
    case 6:
      // May hit the frame and the status row too, so the painter cannot count on an orderly
      // window.
      for (int i = 0; i < 30; ++i) grid[random() % screenRows][random() % screenCols].ch = static_cast<std::uint8_t>(random());
      break;
    default:
      break;
  }
  // Done at every step, so a scroll or shift comes together with a change elsewhere on the screen.
  putTitle(grid, frame, col);
  return ScreenPos{row, col};
}

TEST(Painter, RandomEditsOnAWindowAlwaysReproduceTheGrid) {
  for (const AbilityCase& c : abilityCases()) {
    SCOPED_TRACE(c.name);
    Fixture f(true, screenRows, screenCols, c.abilities);
    // The same seed for each ability set: all of them have to draw the same edits.
    std::mt19937 random(7);
    CellGrid grid = editorScreen(random);
    for (int frame = 0; frame < 400; ++frame) {
      SCOPED_TRACE(frame);
      ScreenPos cursor = changeAtRandom(grid, random, frame);
      f.paint(grid, cursor, frame % 7 != 0);
      expectShows(f.model, grid, true);
      ASSERT_EQ(f.model.row(), cursor.row);
      ASSERT_EQ(f.model.col(), cursor.col);
      ASSERT_EQ(f.model.cursorVisible, frame % 7 != 0);
      if (frame % 50 == 0) {  // the terminal's picture lost now and then
        // Both sides lose the picture together; the next frame must then bring back the whole
        // screen, not just its edit.
        f.painter.forget();
        f.model.apply("\x1b[2J");
      }
    }
    EXPECT_FALSE(f.model.scrolled);
    EXPECT_FALSE(f.model.strayControl);
    EXPECT_FALSE(f.model.unknownSequence);
  }
}

TEST(Painter, ABiggerTerminalKeepsItsOtherCellsBlank) {
  // Scrolling and erasing can act on a terminal's full width, so their effect could reach past the
  // 80 columns the painter draws.
  Fixture f(true, 30, 100, allAbilities());
  std::mt19937 random(11);
  CellGrid grid = editorScreen(random);
  for (int frame = 0; frame < 100; ++frame) {
    ScreenPos cursor = changeAtRandom(grid, random, frame);
    f.paint(grid, cursor);
    expectShows(f.model, grid, true);
  }
  // Right of the grid for its own 25 rows, and from column 0 in the five rows below.
  for (int r = 0; r < 30; ++r)
    for (int c = r < screenRows ? screenCols : 0; c < 100; ++c) {
      ASSERT_EQ(f.model.at(r, c).glyph, U' ') << r << "," << c;
      ASSERT_EQ(f.model.at(r, c).attr, 7) << r << "," << c;
    }
}

// On a terminal of any size the frames of its size show whole: rows above
// the last moved up, characters shifted, cells changed.
TEST(Painter, FramesOfTheTerminalsSizeAreReproduced) {
  for (ScreenSize size : {ScreenSize{10, 40}, ScreenSize{60, 200}}) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    Fixture f(true, size.rows, size.cols, allAbilities());
    std::mt19937 random(5);
    CellGrid grid(size);
    auto letter = [&random] { return Cell{static_cast<std::uint8_t>('a' + random() % 26), 7}; };
    for (int frame = 0; frame < 200; ++frame) {
      const int row = static_cast<int>(random() % size.rows), col = static_cast<int>(random() % size.cols);
      switch (random() % 3) {
        case 0:
          for (int r = row; r + 2 < size.rows; ++r) grid[r] = grid[r + 1];
          for (Cell& cell : grid[size.rows - 2]) cell = letter();
          break;
        case 1:
          for (int c = size.cols - 1; c > col; --c) grid[row][c] = grid[row][c - 1];
          grid[row][col] = letter();
          break;
        default:
          for (int i = 0; i < 20; ++i) grid[random() % size.rows][random() % size.cols] = letter();
      }
      f.paint(grid, {row, col});
      expectShows(f.model, grid, true, size.rows, size.cols);
      ASSERT_EQ(f.model.row(), row);
      ASSERT_EQ(f.model.col(), col);
    }
    EXPECT_FALSE(f.model.scrolled);
    EXPECT_FALSE(f.model.unknownSequence);
  }
}

// What a window's usual moves cost, in bytes, once the terminal has been set
// up for them by the first: about the one row that comes in for a scroll, a
// few bytes for a typed or deleted character.
TEST(Painter, ScrollsAndShiftsCostLittle) {
  std::mt19937 random(3);
  const std::string line = "the line that comes in, of some sixty characters as in a report";
  struct Case {
    const char* what;
    ScreenPos start;
    std::function<ScreenPos(CellGrid&, int)> change;  // the cursor after step 0, 1
    // The limit in bytes for the second step. For scrolling at the bottom it is the 63 characters
    // of the line plus 35, or 98, where rewriting the 21 text rows would take many times that.
    std::size_t most;
  };
  const Case cases[] = {
      {"down at the bottom row", {lastTextRow, 1},
       [&](CellGrid& g, int step) {
         scrollText(g, firstTextRow, lastTextRow, 1, random);
         // Replaces the random line that scrolled in with one of known length, so the limit can be
         // tied to it.
         putTextRow(g, lastTextRow, line);
         putTitle(g, 30 + step, 1);
         return ScreenPos{lastTextRow, 1};
       },
       line.size() + 35},
      {"up at the top row", {firstTextRow, 1},
       [&](CellGrid& g, int step) {
         scrollText(g, firstTextRow, lastTextRow, -1, random);
         putTextRow(g, firstTextRow, line);
         putTitle(g, 38 - step, 1);
         return ScreenPos{firstTextRow, 1};
       },
       line.size() + 48},
      {"a character typed mid-line", {12, 20},
       [&](CellGrid& g, int step) {
         // The second character goes in right after the first, as in typing on.
         shiftText(g, 12, 20 + step, 1, random);
         putTitle(g, 1, 21 + step);
         return ScreenPos{12, 21 + step};
       },
       36},
      {"a character deleted mid-line", {12, 20},
       [&](CellGrid& g, int step) {
         shiftText(g, 12, 20, -1, random);
         putTitle(g, 1, 22 - step);
         return ScreenPos{12, 20};
       },
       40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(true, screenRows, screenCols, allAbilities());
    CellGrid grid = editorScreen(random);
    f.paint(grid, c.start);
    std::string out;
    for (int step = 0; step < 2; ++step) {
      ScreenPos cursor = c.change(grid, step);
      // Each step replaces the bytes of the one before, so only the second step is measured.
      out = f.paint(grid, cursor);
      expectShows(f.model, grid, true);
    }
    EXPECT_LE(out.size(), c.most) << testing::PrintToString(out);
  }
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// A wide character's two cells: its scalar in the first, the second marked.
void putWide(CellGrid& grid, int row, int col, char32_t c) {
  // Needs col + 1 to be within the row, as the second cell is written without a check.
  grid[row][col] = Cell{' ', 7, false, true, c};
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
  // The a and b take both cells, so neither half of the wide character may be left on the
  // terminal.
  EXPECT_EQ(f.paint(grid, {0, 3}), "\rabx");  // x: rewritten rather than skipped
  putWide(grid, 0, 1, U'\u6F22');
  grid[0][0] = Cell{'?', 7};
  // The character now covers columns 1 and 2, over the x, and leaves the cursor at 3 without a
  // move.
  EXPECT_EQ(f.paint(grid, {0, 3}), "\r?\xE6\xBC\xA2");
}

TEST(PainterWide, AHalfWithoutItsOtherHalfIsAStandIn) {
  for (bool utf8 : {true, false}) {
    Fixture f(utf8);
    CellGrid grid = blankGrid();
    putWide(grid, 0, 0, U'\u6F22');
    grid[0][1] = Cell{'z', 7};  // a window's frame over the second half
    grid[0][3].wideTail = true;  // a second half without its first
    // The first half alone becomes a question mark; the second half alone shows as a blank.
    EXPECT_EQ(f.paint(grid, {0, 4}), "?z  \x1b[?25h") << utf8;
    putWide(grid, 1, 0, U'\u6F22');
    // Without UTF-8 even a whole wide character becomes two question marks, one per cell, so what
    // follows keeps its column.
    EXPECT_EQ(f.paint(grid, {1, 2}), utf8 ? "\r\n\xE6\xBC\xA2" : "\r\n??");
  }
}

// Terminals differ on what inserting or deleting characters does to a wide
// character and on the cells a character of unsteady width covers: a row
// holding either past the change is written out instead.
TEST(PainterWide, NoCharacterShiftMovesAWideOrUnsteadyCharacter) {
  struct Case {
    const char* what;
    Cell cell;
    const char* sent;
  };
  const std::vector<Case> cases = {
      {"wide", Cell{' ', 7, false, true, U'\u6F22'}, "\xE6\xBC\xA2"},
      {"a cluster", Cell{' ', 7, false, false, *clusterCode("q\xCC\x87")}, "q\xCC\x87"},
      {"a letter of unsteady width", Cell{' ', 7, false, false, U'\u05D0'}, "\xD7\x90"},
  };
  for (const Case& c : cases) {
    for (int typed : {1, -1}) {
      SCOPED_TRACE(c.what);
      Fixture f(true, screenRows, screenCols, allAbilities());
      CellGrid grid = blankGrid();
      put(grid, 0, 0, "abcdefghijklmnopqrstuvwxyz");
      grid[0][30] = c.cell;
      grid[0][31] = c.cell.wide ? Cell{' ', 7, true} : Cell{'-', 7};
      put(grid, 0, 32, "0123456789");
      f.paint(grid, {0, 1});
      CellGrid next = grid;
      for (int col = 1; col < 60; ++col) next[0][col] = typed > 0 ? grid[0][col - 1] : grid[0][col + 1];
      if (typed > 0) next[0][1] = Cell{'X', 7};
      std::string out = f.paint(next, {0, 2});
      EXPECT_EQ(out.find("\x1b[@"), std::string::npos) << typed;
      EXPECT_EQ(out.find("\x1b[P"), std::string::npos) << typed;
      EXPECT_NE(out.find(c.sent), std::string::npos) << typed;  // written again in its new place
    }
  }
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

Cell scalarCell(char32_t c, bool wide = false) { return Cell{' ', 7, false, wide, c}; }
Cell clusterCell(std::string_view utf8, bool wide = false) { return scalarCell(*clusterCode(utf8), wide); }

// A cell goes out as every code point of its character; after a character
// whose width terminals may not agree on, the next cell is placed with a
// column address instead of where the terminal's cursor went. Without UTF-8,
// each cell is a '?'.
TEST(PainterClusters, ACharacterGoesOutWholeAndTheCellAfterAnUnsteadyOneIsPlacedAfresh) {
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  struct Case {
    const char* what;
    Cell cell;
    std::string utf8;
    const char* pc;
  };
  const std::vector<Case> cases = {
      {"a letter with a mark", clusterCell("q\xCC\x87"), "q\xCC\x87\x1b[2Gx", "?x"},
      // Five code points, each of which a terminal may show in cells of its
      // own: the blanks they may have covered are written again.
      {"an emoji sequence", clusterCell(family, true), family + "\x1b[3Gx     \x1b[4G", "??x"},
      {"a letter of unsteady width", scalarCell(U'\u05D0'), "\xD7\x90\x1b[2Gx", "?x"},
      {"an emoji", scalarCell(U'\U0001F600', true), "\xF0\x9F\x98\x80\x1b[3Gx", "??x"},
      {"a letter of steady width", scalarCell(U'\u0436'), "\xD0\xB6x", "?x"},
      {"CJK", scalarCell(U'\u6F22', true), "\xE6\xBC\xA2x", "??x"},
  };
  for (const Case& c : cases) {
    for (bool utf8 : {true, false}) {
      SCOPED_TRACE(c.what);
      Fixture f(utf8, screenRows, screenCols, DrawingAbilities{.columnAddress = true});
      CellGrid grid = blankGrid();
      grid[0][0] = c.cell;
      int after = c.cell.wide ? 2 : 1;
      if (c.cell.wide) grid[0][1] = Cell{' ', 7, true};
      grid[0][after] = Cell{'x', 7};
      EXPECT_EQ(f.paint(grid, {0, after + 1}), (utf8 ? c.utf8 : std::string(c.pc)) + "\x1b[?25h") << utf8;
    }
  }
}

// Where a window's right frame stands, the last column is reached at an
// absolute position unless only PC glyphs come before it in the row.
TEST(PainterClusters, TheLastColumnIsReachedAtAnAbsolutePositionAfterOtherCharacters) {
  struct Case {
    const char* what;
    Cell cell;
    int last;  // the column of the last cell before the frame
    const char* sent;
  };
  const std::vector<Case> cases = {
      {"PC glyphs, moving forward", Cell{'a', 7}, 2, "aaa\x1b[76C|"},
      {"PC glyphs, up to the frame", Cell{'a', 7}, 78, "a|"},
      {"other letters, moving forward", scalarCell(U'\u0436'), 2, "\xD0\xB6\xD0\xB6\xD0\xB6\r\x1b[79C|"},
      {"other letters, up to the frame", scalarCell(U'\u0436'), 78, "\xD0\xB6\r\x1b[79C|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(true);
    CellGrid grid = blankGrid();
    for (int col = 0; col <= c.last; ++col) grid[0][col] = c.cell;
    grid[0][79] = Cell{'|', 7};
    std::string out = f.paint(grid, {1, 0});
    std::string tail = out.substr(0, out.find("\r\n"));
    EXPECT_EQ(tail.substr(tail.size() - std::min(tail.size(), std::string(c.sent).size())), c.sent);
  }
}

// A terminal that lays out a cluster's code points one after another may
// cover the cells after it: those are written again, though they did not
// change.
TEST(PainterClusters, TheCellsAClusterMayHaveCoveredAreWrittenAgain) {
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  Fixture f(true, screenRows, screenCols, DrawingAbilities{.columnAddress = true});
  CellGrid grid = blankGrid();
  put(grid, 0, 0, "abcdefgh");
  f.paint(grid, {0, 8});
  grid[0][0] = clusterCell(family, true);
  grid[0][1] = Cell{' ', 7, true};
  EXPECT_EQ(f.paint(grid, {0, 8}), "\r" + family + "\x1b[3Gcdefgh");  // up to eight columns
}

// A terminal that lays out a cluster's code points one after another would
// wrap the ones past its right margin to the next row (libvterm does, even
// with wrapping off), and at the bottom scroll: a cluster that may spread
// past the margin goes out as its first code point.
TEST(PainterClusters, NoClusterMaySpreadPastTheRightMargin) {
  const std::string man = "\xF0\x9F\x91\xA8";
  const std::string family = man + "\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // eight columns
  struct Case {
    int col;
    std::string sent;
  };
  const std::vector<Case> cases = {{72, family}, {74, man}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    Fixture f(true, screenRows, screenCols, DrawingAbilities{.columnAddress = true});
    CellGrid grid = blankGrid();
    grid[24][c.col] = clusterCell(family, true);
    grid[24][c.col + 1] = Cell{' ', 7, true};
    std::string out = f.paint(grid, {0, 0});
    EXPECT_NE(out.find(c.sent + "\x1b["), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace vorn
