/*
 * Drives Screen without a real terminal and checks its cells, its cursor and what it presents.
 * Windows form a stack on a base window that covers the whole screen: text goes to the interior of
 * the top window, with the cursor counted from that interior's corner, and removing a window
 * brings back what it covered together with the cursor and attribute of the window below. Cells,
 * by contrast, are read in whole-screen coordinates, so the tests convert between the two. The
 * last tests change the screen size, which lays the stack out again from the bottom up.
 */
#include "runtime/screen/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/ProgramStop.h"
#include "runtime/screen/SavedRow.h"
#include "runtime/screen/WindowRedraw.h"
#include "runtime/screen/TextCells.h"

namespace vorn {
namespace {

// The bytes of `count` cells of a screen row from `col`.
std::string rowBytes(const Screen& s, int row, int col = 0, int count = screenCols) {
  std::string bytes;
  for (int c = col; c < col + count; ++c) bytes += static_cast<char>(s.cells()[row][c].ch);
  return bytes;
}

// The row without its trailing blanks.
std::string rowText(const Screen& s, int row) {
  std::string bytes = rowBytes(s, row);
  // For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, which gives an empty
  // string.
  return bytes.substr(0, bytes.find_last_not_of(' ') + 1);
}

ScreenPos absoluteCursor(const Screen& s) {
  // For example, an interior at 11,16 with its cursor at 1,12 gives 12,28.
  return {s.interior().top + s.cursor().row, s.interior().left + s.cursor().col};
}

// Sets the cells directly, so neither the cursor nor the window's attribute moves. Writing the
// same text would scroll at the last cell.
void fillScreen(Screen& s, char ch, std::uint8_t attr) {
  for (int r = 0; r < screenRows; ++r)
    for (int c = 0; c < screenCols; ++c) s.at(r, c) = {static_cast<std::uint8_t>(ch), attr};
}

TEST(Screen, BaseWindowIsTheWholeScreenInAttribute7) {
  Screen s;
  EXPECT_EQ(s.windowNumber(), 0);
  EXPECT_EQ(s.programWindowCount(), 0);
  EXPECT_EQ(s.attribute(), 7);
  Rect r = s.interior();
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.height, 25);
  EXPECT_EQ(r.width, 80);
  // The base window has number 0, is not counted as a program window and cannot be removed.
  EXPECT_FALSE(s.removeWindow());
}

// A small unframed window at row 2, column 10, three rows of five columns.
class SmallWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dots make any write outside the small window show up.
    fillScreen(s, '.', 7);
    // A frame value of 0 means no frame, so the interior is the whole three by five area.
    s.openWindow(1, 0x1E, 0, "", 2, 10, 3, 5);
  }
  std::string inner(int row) { return rowBytes(s, 2 + row, 10, 5); }
  Screen s;
};

TEST_F(SmallWindow, WrapsAtTheRightEdgeAndMovesOnAtOnce) {
  s.writeText("abcde");
  EXPECT_EQ(inner(0), "abcde");
  // The cursor is already on the next row, before another character arrives. Callers that read it
  // after filling a row depend on this.
  EXPECT_EQ(s.cursor(), (ScreenPos{1, 0}));
  s.writeText("fg");
  EXPECT_EQ(inner(1), "fg   ");
  EXPECT_EQ(s.cursor(), (ScreenPos{1, 2}));
  EXPECT_EQ(s.cells()[2][10].attr, 0x1E);
  // Around the window nothing changed.
  EXPECT_EQ(rowBytes(s, 2, 5, 5), ".....");
  EXPECT_EQ(rowBytes(s, 2, 15, 5), ".....");
}

TEST_F(SmallWindow, TheBottomRightCellScrollsTheInteriorAtOnce) {
  // Fifteen characters fill all three rows. The last one scrolls at once, so "abcde" is lost and
  // the cursor stands on an empty bottom row.
  s.writeText("abcdefghijklmno");
  EXPECT_EQ(inner(0), "fghij");
  EXPECT_EQ(inner(1), "klmno");
  EXPECT_EQ(inner(2), "     ");
  EXPECT_EQ(s.cursor(), (ScreenPos{2, 0}));
  // The rows just above and below the window keep their dots, so only the interior scrolled.
  EXPECT_EQ(rowBytes(s, 1, 10, 5), ".....");
  EXPECT_EQ(rowBytes(s, 5, 10, 5), ".....");
}

TEST_F(SmallWindow, LineFeedClearsTheRestOfTheRowAndScrollsAtTheBottom) {
  s.writeText("vwxyz12345");
  s.gotoXY(0, 0);
  s.writeText("ab\n");
  // The line feed wiped the old "xyz" to the right of the cursor, but it leaves the row it moves
  // to as it was.
  EXPECT_EQ(inner(0), "ab   ");
  EXPECT_EQ(inner(1), "12345");
  EXPECT_EQ(s.cursor(), (ScreenPos{1, 0}));
  // From row 1, the first line feed clears "12345" and reaches the bottom row, and the second
  // scrolls "ab" out of the window.
  s.writeText("\n\nq");
  EXPECT_EQ(inner(0), "     ");
  EXPECT_EQ(inner(1), "     ");
  EXPECT_EQ(inner(2), "q    ");
  // The cell beside the q came in with the scroll and must have the window's attribute, not the 7
  // of the surroundings.
  EXPECT_EQ(s.cells()[4][11].attr, 0x1E);
}

TEST_F(SmallWindow, CarriageReturnIsIgnoredAndEveryOtherByteIsAGlyph) {
  // The length is given because the zero byte would otherwise end the string. Of the six bytes,
  // the carriage return takes no cell, so five are shown.
  s.writeText(std::string("a\rb\0\x01\xDB", 6));
  EXPECT_EQ(inner(0), std::string("ab\0\x01\xDB", 5));
}

// 漢 is wide: it does not fit in the last column and goes to the next row,
// where it takes two cells; a byte that is no UTF-8 shows in the colours
// swapped. The count is of the cells written, the blank left included.
TEST_F(SmallWindow, Utf8WrapsAWideCharacterWhole) {
  // Eight cells: a, b, é and c, the blank left in the last column, two for the wide character and
  // one for the bad byte. The literal is split before the c because the hex escape would otherwise
  // take it as a digit.
  EXPECT_EQ(s.writeText("ab\xC3\xA9" "c\xE6\xBC\xA2\xFF", CharsetKind::utf8), 8);
  EXPECT_EQ(inner(0), "ab c ");
  EXPECT_EQ(s.cells()[2][12].unicode, U'\u00E9');
  EXPECT_EQ(s.cells()[3][10].unicode, U'\u6F22');
  EXPECT_TRUE(s.cells()[3][10].wide && s.cells()[3][11].wideTail);
  EXPECT_EQ(s.cells()[3][12].ch, 0xFF);
  EXPECT_EQ(s.cells()[3][12].attr, swappedColours(0x1E));
  EXPECT_EQ(s.cursor(), (ScreenPos{1, 3}));
}

// The row is cut after whole characters: a wide one that would reach past
// its end shows as a stand-in.
TEST(ScreenFillRow, Utf8ShowsCharactersAndCutsTheRowWhole) {
  Screen s;
  // K, ö, l and n use four of the five cells. The wide character needs two, so a question mark
  // takes the last cell and the one after the row stays untouched.
  s.fillRow({3, 10}, 5, "K\xC3\xB6ln\xE6\xBC\xA2", 0x70, CharsetKind::utf8);
  EXPECT_EQ(rowBytes(s, 3, 10, 6), "K ln? ");
  EXPECT_EQ(s.cells()[3][11].unicode, U'\u00F6');
  EXPECT_FALSE(s.cells()[3][14].wide);
  // Without a character set argument each byte takes a cell, so the two bytes of ö fill the row to
  // exactly five.
  s.fillRow({3, 10}, 5, "K\xC3\xB6ln", 0x70);  // the PC set, byte for byte
  EXPECT_EQ(rowBytes(s, 3, 10, 5), "K\xC3\xB6ln");
}

TEST(ScreenTab, MovesToTheNextMultipleOfEightWritingBlanks) {
  Screen s;
  fillScreen(s, '.', 7);
  // With 12 columns the only tab stop past the left edge is column 8, since the next one, 16, lies
  // beyond the window.
  s.openWindow(1, 7, 0, "", 0, 0, 2, 12);
  s.writeText("\tx");
  EXPECT_EQ(rowBytes(s, 0, 0, 9), "        x");
  s.writeText("\t");  // from column 9 to the edge: the wrap ends the tab
  EXPECT_EQ(rowBytes(s, 0, 9, 3), "   ");
  EXPECT_EQ(s.cursor(), (ScreenPos{1, 0}));
  // The eight letters end at column 8 of the bottom row, and the tab's four blanks reach the edge.
  // The wrap then scrolls, which is why the text is found in row 0.
  s.writeText("abcdefgh\t");  // blanks to the edge, then the wrap scrolls
  EXPECT_EQ(rowBytes(s, 0, 0, 12), "abcdefgh    ");
  EXPECT_EQ(s.cursor(), (ScreenPos{1, 0}));
}

TEST(ScreenFrame, BoxDrawingInTheFrameAttributeWithTheHeaderCentred) {
  Screen s;
  s.openWindow(3, 15, 0x1F, "Save Option", 10, 15, 5, 50);
  std::string top = "\xDA" + std::string(48, '\xC4') + "\xBF";
  // 48 cells lie between the corners and the header takes 13 with its blanks. Half of the
  // remaining 35 is 17, so it starts at 1 + 17 = 18.
  top.replace(18, 13, " Save Option ");
  EXPECT_EQ(rowBytes(s, 10, 15, 50), top);
  EXPECT_EQ(rowBytes(s, 14, 15, 50), "\xC0" + std::string(48, '\xC4') + "\xD9");
  for (int r = 11; r <= 13; ++r) {
    EXPECT_EQ(rowBytes(s, r, 15, 50), "\xB3" + std::string(48, ' ') + "\xB3");
    EXPECT_EQ(s.cells()[r][15].attr, 0x1F);
    EXPECT_EQ(s.cells()[r][16].attr, 15);
  }
  // Column 33 is 15 + 18, the blank before the header, which takes the frame's attribute and not
  // the window's.
  EXPECT_EQ(s.cells()[10][33].attr, 0x1F);
  EXPECT_EQ(absoluteCursor(s), (ScreenPos{11, 16}));
}

TEST(ScreenFrame, HeaderIsCutBetweenTheCorners) {
  Screen s;
  // Four cells lie between the corners, so " ABCDEFG " is cut to its first four, the leading blank
  // included.
  s.openWindow(1, 7, 7, "ABCDEFG", 0, 0, 3, 6);
  EXPECT_EQ(rowBytes(s, 0, 0, 6), "\xDA ABC\xBF");
  s.openWindow(2, 7, 7, "AB", 5, 0, 3, 7);
  EXPECT_EQ(rowBytes(s, 5, 0, 7), "\xDA AB \xC4\xBF");  // the odd cell goes right
}

TEST(ScreenWindows, RemoveRestoresNestedWindowsWithTheirCursorAndAttribute) {
  Screen s;
  fillScreen(s, '#', 0x42);
  // The row comes first in gotoXY, in spite of its name: this is row 24, column 5.
  s.gotoXY(24, 5);
  const CellGrid before = s.cells();

  s.openWindow(5, 7, 15, "", 0, 0, 24, 80);
  s.writeText("first line\nsecond");
  const CellGrid withEditor = s.cells();
  s.openWindow(3, 15, 15, "Save Option", 10, 15, 5, 50);
  s.writeText("typed");
  // Changed after opening, so window 3 must come back with 0x70 and not with the 15 it was opened
  // with.
  s.setWindowAttribute(0x70);
  s.openWindow(4, 15, 15, "", 10, 15, 8, 50);
  EXPECT_EQ(s.programWindowCount(), 3);

  ASSERT_TRUE(s.removeWindow());
  EXPECT_EQ(s.windowNumber(), 3);
  EXPECT_EQ(s.attribute(), 0x70);
  // Each window keeps its own cursor while others lie over it: here it stands after "typed", and
  // further down after "second".
  EXPECT_EQ(s.cursor(), (ScreenPos{0, 5}));
  ASSERT_TRUE(s.removeWindow());
  EXPECT_EQ(s.cells(), withEditor);
  EXPECT_EQ(s.windowNumber(), 5);
  EXPECT_EQ(s.attribute(), 7);
  EXPECT_EQ(s.cursor(), (ScreenPos{1, 6}));
  ASSERT_TRUE(s.removeWindow());
  EXPECT_EQ(s.cells(), before);
  EXPECT_EQ(s.windowNumber(), 0);
  EXPECT_EQ(s.cursor(), (ScreenPos{24, 5}));
  EXPECT_FALSE(s.removeWindow());
}

TEST(ScreenWindows, InvalidWindowsRaiseError1000AndChangeNothing) {
  struct Case {
    int number, frame, row, col, height, width;
  };
  // Numbers run from 1 to 127. The other cases overrun an edge by one cell, as row 21 with height
  // 5 ends past row 24, or leave no interior, as a frame around a height or width of 2 does.
  const Case invalid[] = {
      {0, 0, 0, 0, 5, 5},   {128, 0, 0, 0, 5, 5}, {-1, 0, 0, 0, 5, 5},  {1, 0, -1, 0, 5, 5},
      {1, 0, 0, -1, 5, 5},  {1, 0, 21, 0, 5, 5},  {1, 0, 0, 76, 5, 5},  {1, 0, 0, 0, 0, 5},
      {1, 0, 0, 0, 5, 0},   {1, 0, 0, 0, -2, 5},  {1, 7, 0, 0, 2, 10},  {1, 7, 0, 0, 10, 2},
      {1, 0, 0, 0, 26, 80}, {1, 0, 0, 0, 25, 81},
  };
  for (const Case& c : invalid) {
    Screen s;
    s.writeText("kept");
    const CellGrid before = s.cells();
    try {
      s.openWindow(c.number, 7, c.frame, "H", c.row, c.col, c.height, c.width);
      // Reached only if no exception came, so a window that is wrongly accepted fails the test.
      ADD_FAILURE() << "window " << c.number << " at " << c.row << "," << c.col << " size "
                    << c.height << "x" << c.width << " was accepted";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.reason, ProgramStop::Reason::runtimeError);
      EXPECT_EQ(stop.number, 1000);
    }
    // The checks have to come before any drawing or saving, or a refused window would leave traces
    // in the cells or on the stack.
    EXPECT_EQ(s.cells(), before);
    EXPECT_EQ(s.programWindowCount(), 0);
  }

  Screen s;
  // These are the limits that still count as valid: the highest number on the single last cell,
  // the smallest framed window, whose interior is one cell, and the full screen.
  s.openWindow(127, 7, 0, "", 24, 79, 1, 1);
  s.openWindow(1, 7, 7, "", 22, 77, 3, 3);
  s.openWindow(2, 7, 0, "", 0, 0, 25, 80);
  EXPECT_EQ(s.programWindowCount(), 3);
}

TEST(ScreenWindows, ClearWindowBlanksTheInteriorInTheCurrentAttribute) {
  Screen s;
  s.openWindow(3, 15, 15, "Save Option", 10, 15, 5, 50);
  s.writeText("\n  Filename: abc");
  s.setWindowAttribute(0x30);
  s.clearWindow();
  EXPECT_EQ(rowBytes(s, 12, 16, 48), std::string(48, ' '));
  // The cells take the attribute set just before, not the one the window was opened with, while
  // the frame beside them stays.
  EXPECT_EQ(s.cells()[12][16].attr, 0x30);
  EXPECT_EQ(s.cells()[12][15].ch, 0xB3);
  EXPECT_EQ(s.cursor(), (ScreenPos{0, 0}));
}

// The editor's windows and prompts.
TEST(ScreenLayout, EditorWindowsAndTheirTexts) {
  Screen s;
  // The line feeds carry the cursor down to the bottom row. The window opened next has 24 rows and
  // leaves that row uncovered.
  s.writeText("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nstatus");
  s.openWindow(5, 7, 15, "", 0, 0, 24, 80);
  Rect edit = s.interior();
  EXPECT_EQ(edit.top, 1);
  EXPECT_EQ(edit.top + edit.height - 1, 22);
  EXPECT_EQ(edit.left, 1);
  EXPECT_EQ(edit.left + edit.width - 1, 78);
  EXPECT_EQ(rowBytes(s, 23, 0, 1), "\xC0");
  EXPECT_EQ(rowText(s, 24), "status");

  s.openWindow(3, 15, 15, "Save Option", 10, 15, 5, 50);
  s.writeText("\n  Filename: ");
  EXPECT_EQ(absoluteCursor(s), (ScreenPos{12, 28}));
  EXPECT_EQ(rowBytes(s, 12, 16, 12), "  Filename: ");
  // The prompt takes 12 of the 48 columns, so 36 more characters fill the row and the cursor goes
  // on to the next one.
  s.writeText(std::string(36, 'n'));  // fills the prompt row
  EXPECT_EQ(absoluteCursor(s), (ScreenPos{13, 16}));
  s.removeWindow();

  s.openWindow(4, 15, 15, "", 10, 15, 8, 50);
  // Each text begins with its line feeds, so the first one leaves row 11 blank and the pair in the
  // next text leaves row 13 blank.
  s.writeText("\n      WARNING -- ANY CHANGES WILL BE LOST!");
  s.writeText("\n\n           Press Q to quit editing or");
  s.writeText("\n        ANY OTHER KEY to resume editing.");
  EXPECT_EQ(rowBytes(s, 11, 16, 48), std::string(48, ' '));
  EXPECT_EQ(rowBytes(s, 12, 16, 42), "      WARNING -- ANY CHANGES WILL BE LOST!");
  EXPECT_EQ(rowBytes(s, 13, 16, 48), std::string(48, ' '));
  EXPECT_EQ(rowBytes(s, 14, 16, 37), "           Press Q to quit editing or");
  EXPECT_EQ(rowBytes(s, 15, 16, 40), "        ANY OTHER KEY to resume editing.");
  EXPECT_EQ(rowBytes(s, 16, 16, 48), std::string(48, ' '));
}

TEST(ScreenLayout, MissingFileMenuAndItsPrompts) {
  Screen s;
  s.writeText("old content");
  // Removes the old text and puts the cursor back at the top left, from where the menu's rows are
  // counted.
  s.clearWindow();
  // One line is put together from several writes, so each must go on exactly where the last one
  // stopped. The file name brings its own leading blank, hence the two blanks before it.
  for (const char* text : {"\n\nCannot find file named ", " REPORT.TXT", "\n\n",
                           "         1. Create a new file called ", " REPORT.TXT", "\n",
                           "         2. Enter a new filename\n",
                           "         3. View directory/select file\n", "         4. Exit editor\n\n",
                           "         Selection? "})
    s.writeText(text);
  const char* rows[] = {"",
                        "",
                        "Cannot find file named  REPORT.TXT",
                        "",
                        "         1. Create a new file called  REPORT.TXT",
                        "         2. Enter a new filename",
                        "         3. View directory/select file",
                        "         4. Exit editor",
                        "",
                        "         Selection?"};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(rowText(s, r), rows[r]) << "row " << r;
  // Nine blanks and the eleven characters of "Selection? " put the answer at column 20.
  EXPECT_EQ(s.cursor(), (ScreenPos{9, 20}));

  s.writeText("\n\n");
  s.writeText("         Enter new filename: ");
  EXPECT_EQ(rowText(s, 10), "");
  EXPECT_EQ(s.cursor(), (ScreenPos{11, 29}));
}

TEST(ScreenLayout, PrintProgramMessages) {
  Screen printing;
  printing.clearWindow();
  for (const char* text : {"\nPrinting ", "REPORT.LST", " . . .\n"}) printing.writeText(text);
  EXPECT_EQ(rowText(printing, 0), "");
  EXPECT_EQ(rowText(printing, 1), "Printing REPORT.LST . . .");
  EXPECT_EQ(printing.cursor(), (ScreenPos{2, 0}));

  Screen missing;
  // The empty name writes nothing, so the blanks on both sides of it meet. One text ends with a
  // line feed and the next begins with one, which leaves row 2 empty.
  for (const char* text : {"\nFile ", "", " not found.\n", "\nStrike any key to continue"})
    missing.writeText(text);
  EXPECT_EQ(rowText(missing, 1), "File  not found.");
  EXPECT_EQ(rowText(missing, 2), "");
  EXPECT_EQ(rowText(missing, 3), "Strike any key to continue");
  EXPECT_EQ(missing.cursor(), (ScreenPos{3, 26}));
}

// Counts what reaches the terminal.
struct RecordingTerminal : Terminal {
  void present(const CellGrid& cells, ScreenPos cursor, bool visible) override {
    ++presents;
    // Keeps a copy of the grid, so that a test can compare it after the screen has changed or been
    // resized.
    shown = cells;
    shownCursor = cursor;
    shownVisible = visible;
  }
  std::optional<KeyEvent> readKey(int) override { return std::nullopt; }
  void setMouseReporting(bool) override {}
  void restore() override {}
  int presents = 0;
  CellGrid shown{};
  ScreenPos shownCursor;
  bool shownVisible = false;
};

TEST(ScreenPresent, SendsCellsAndTheAbsoluteCursorOnlyWhenSomethingChanged) {
  RecordingTerminal t;
  Screen s(&t);
  s.present();
  // The first call sends even though nothing was written, since the terminal has not been given
  // anything yet.
  EXPECT_EQ(t.presents, 1);
  s.openWindow(3, 15, 15, "Save Option", 10, 15, 5, 50);
  s.writeText("\n  Filename: ");
  s.present();
  // Opening the window and writing the prompt send nothing themselves: both changes go out
  // together in one present.
  EXPECT_EQ(t.presents, 2);
  EXPECT_EQ(t.shown, s.cells());
  EXPECT_EQ(t.shownCursor, (ScreenPos{12, 28}));
  EXPECT_TRUE(t.shownVisible);
  s.present();
  EXPECT_EQ(t.presents, 2);
  s.setCursorVisible(false);
  s.present();
  EXPECT_EQ(t.presents, 3);
  EXPECT_FALSE(t.shownVisible);
  // A cell changed directly through at, without any writing method, must be noticed as well.
  s.at(0, 0).ch = 'x';
  s.present();
  EXPECT_EQ(t.presents, 4);
  EXPECT_EQ(t.shown[0][0].ch, 'x');
}


// The base window with a text and a status row, the editing window, and the
// Save Option window with an answer typed.
struct EditorScreen {
  EditorScreen() {
    s.writeText("base text");
    // fillRow counts from the screen's corner. Row 24 lies below the 24 rows of the editing window
    // and so stays visible under both windows.
    s.fillRow({24, 0}, 80, " status", 0x70);
    s.openWindow(5, 7, 15, "", 0, 0, 24, 80);
    s.writeText("in five");
    s.openWindow(3, 15, 15, "Save Option", 10, 15, 5, 50);
    s.writeText("\n  Filename: abc");
  }
  Screen s;
};

bool framedAt(const Screen& s, const Rect& r) {
  int bottom = r.top + r.height - 1, right = r.left + r.width - 1;
  // Looks at the four corners only, which is enough to tell where a frame lies and how large it
  // is.
  return s.cells()[r.top][r.left].ch == 0xDA && s.cells()[r.top][right].ch == 0xBF &&
         s.cells()[bottom][r.left].ch == 0xC0 && s.cells()[bottom][right].ch == 0xD9;
}

// Each window stands anew over what the ones below show now and keeps what
// it showed; removed, each gives back what lies under it at the new size.
TEST(ScreenResize, TheStackIsLaidOutAgainBottomToTop) {
  EditorScreen e;
  Screen& s = e.s;
  s.resize({40, 120});
  EXPECT_EQ(s.size(), (ScreenSize{40, 120}));
  // The window keeps its size and its centred place: (40 - 5) / 2 = 17 and (120 - 50) / 2 = 35,
  // just as 10 and 15 were the centre of 25 by 80.
  EXPECT_TRUE(framedAt(s, {17, 35, 5, 50}));
  EXPECT_EQ(rowText(s, 19).substr(36), "  Filename: abc");
  EXPECT_EQ(absoluteCursor(s), (ScreenPos{19, 51}));
  // The full-width window grows instead, to 39 rows and 120 columns, and still leaves one row for
  // the status line.
  EXPECT_TRUE(framedAt(s, {0, 0, 39, 120}));
  EXPECT_EQ(rowBytes(s, 1, 1, 7), "in five");
  EXPECT_EQ(rowBytes(s, 39, 0, 7), " status");
  ASSERT_TRUE(s.removeWindow());
  EXPECT_EQ(rowBytes(s, 19, 36, 15), std::string(15, ' '));
  // The editing window's cursor is still after its seven characters, at 1 + 7 = 8.
  EXPECT_EQ(absoluteCursor(s), (ScreenPos{1, 8}));
  ASSERT_TRUE(s.removeWindow());
  EXPECT_EQ(rowText(s, 0), "base text");
  // No frame or text of the removed windows may remain in the base window at the new size.
  for (int r = 1; r < 39; ++r) ASSERT_EQ(rowText(s, r), "") << r;
  EXPECT_EQ(rowBytes(s, 39, 0, 7), " status");
  // The status row moves down but is not stretched: beyond its old 80 columns the cells are plain
  // blanks.
  EXPECT_EQ(s.cells()[39][100], (Cell{' ', 7}));
}

// A window's owner draws it again while it is the current window, before
// the window above it is placed.
TEST(ScreenResize, EachWindowIsDrawnAgainByItsOwnerInTurn) {
  EditorScreen e;
  Screen& s = e.s;
  std::vector<std::string> calls;
  auto record = [&] {
    // Notes the current window, its interior and the cell at 17,35, where the corner of window 3
    // will stand. That cell shows whether window 3 has been placed yet.
    calls.push_back(std::to_string(s.windowNumber()) + " " + std::to_string(s.interior().height) + "x" +
                    std::to_string(s.interior().width) + " " + rowBytes(s, 17, 35, 1));
  };
  WindowRedraw three(s, record);
  // The number is the place in the stack, not the window number: 0 is the base and 1 is the
  // editing window, whose number is 5.
  s.replaceRedraw(0, record);
  s.replaceRedraw(1, record);
  s.setCursorVisible(false);
  s.resize({40, 120});
  // The corner is blank in the first two calls and drawn in the third, so each window is redrawn
  // before the next one covers it.
  EXPECT_EQ(calls, (std::vector<std::string>{"0 40x120  ", "5 37x118  ", "3 3x48 \xDA"}));
  EXPECT_EQ(rowBytes(s, 17, 35, 1), "\xDA");
  s.resize({40, 120});  // the same size: nothing to do
  EXPECT_EQ(calls.size(), 3u);
}

TEST(ScreenResize, BelowTheSmallestSizeOneLineShowsAndTheLayoutWaits) {
  RecordingTerminal t;
  Screen s(&t);
  s.openWindow(3, 15, 15, "Save Option", 10, 15, 5, 50);
  const CellGrid laidOut = s.cells();
  s.resize({8, 30});
  EXPECT_TRUE(s.tooSmall());
  s.present();
  // The grid sent has the terminal's real size while the layout keeps its old one. This is
  // asserted because row 3 is read next.
  ASSERT_EQ(t.shown.size(), (ScreenSize{8, 30}));
  std::string middle;
  for (const Cell& cell : t.shown[3]) middle += static_cast<char>(cell.ch);
  // The message stands in the middle row and is cut at the terminal's 30 columns.
  EXPECT_EQ(middle, "Make the terminal at least 40x");
  EXPECT_FALSE(t.shownVisible);
  EXPECT_EQ(s.cells(), laidOut);  // windows still open and drawn on as before
  s.resize({25, 80});
  EXPECT_FALSE(s.tooSmall());
  s.present();
  EXPECT_EQ(t.shown, laidOut);
  // The cursor is hidden only while the message shows and needs no call to come back.
  EXPECT_TRUE(t.shownVisible);
}

TEST(ScreenResize, TheSavedStatusRowComesBackOnTheBottomRow) {
  Screen s;
  s.fillRow({24, 0}, 80, " before", 0x1E);
  {
    // Takes its copy on construction and puts it back when the block ends, after the resize, so it
    // has to find the bottom row anew: 29 instead of 24.
    SavedRow saved(s);
    s.fillRow({24, 0}, 80, " summary", 0x70);
    s.resize({30, 100});
  }
  EXPECT_EQ(rowBytes(s, 29, 0, 7), " before");
  EXPECT_EQ(s.cells()[29][79].attr, 0x1E);
  // The saved row had 80 cells, so the columns added by the resize are left as default cells.
  EXPECT_EQ(s.cells()[29][99], Cell{});
}

}  // namespace
}  // namespace vorn
