/*
 * Feeds raw terminal bytes to readConsoleLine and checks both the text it returns and what is left
 * on the screen. The fixture joins a memory terminal, a screen and a keyboard. Keys are queued
 * before the read starts, and the echo is then looked up in the screen cells by absolute row and
 * column.
 */
#include "runtime/keyboard/LineInput.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/ProgramStop.h"
#include "runtime/terminal/MemoryTerminal.h"

namespace vorn {
namespace {

constexpr const char* backspace = "\x7f";  // what terminals send for the Backspace key

// The "Filename:" prompt of the save window: 36 columns left on its row.
class LineInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frame takes one cell on each side, so the interior is rows 11-13 and columns 16-63.
    // After the line feed, the 12 prompt characters leave the cursor at row 12, column 28.
    screen.openWindow(3, 15, 15, "Save Option", 10, 15, 5, 50);
    screen.writeText("\n  Filename: ");
  }
  std::optional<Text> typed(const std::string& keys) {
    terminal.feed(keys);
    return readConsoleLine(keyboard, screen);
  }
  std::string shown(int row, int col, int count) {
    std::string bytes;
    for (int c = col; c < col + count; ++c) bytes += static_cast<char>(screen.cells()[row][c].ch);
    return bytes;
  }
  ScreenPos cursorOnScreen() {
    return {screen.interior().top + screen.cursor().row, screen.interior().left + screen.cursor().col};
  }

  MemoryTerminal terminal;
  Screen screen{&terminal};
  Keyboard keyboard{terminal, screen};
};

TEST_F(LineInputTest, EchoesAtTheCursorAndEnterMovesToTheNextRow) {
  EXPECT_EQ(typed("report.txt\r"), "report.txt");
  EXPECT_EQ(shown(12, 16, 24), "  Filename: report.txt  ");
  EXPECT_EQ(screen.cells()[12][28].attr, 15);
  EXPECT_EQ(cursorOnScreen(), (ScreenPos{13, 16}));
}

TEST_F(LineInputTest, TakesAtMost127Characters) {
  EXPECT_EQ(typed(std::string(200, 'x') + "\r"), Text(lineInputMax, 'x'));
}

TEST_F(LineInputTest, BackspaceErasesAlsoAcrossAWrappedRow) {
  EXPECT_EQ(typed(std::string("abc") + backspace + backspace + "d\r"), "ad");
  EXPECT_EQ(shown(12, 28, 3), "ad ");

  screen.clearWindow();
  screen.gotoXY(1, 12);
  terminal.feed(std::string(36, 'n'));  // fills the row, the cursor goes on to the next
  // The cursor has already wrapped to row 13, so Backspace must step back to column 63 of row 12.
  // Z then fills that cell and wraps again, which puts Enter on the bottom row.
  terminal.feed(std::string(backspace) + "Z\r");
  EXPECT_EQ(readConsoleLine(keyboard, screen), std::string(35, 'n') + "Z");
  // Enter on the bottom row scrolled the window by one row.
  EXPECT_EQ(shown(11, 16, 48), std::string(12, ' ') + std::string(35, 'n') + "Z");
  EXPECT_EQ(shown(12, 16, 48), std::string(48, ' '));

  screen.clearWindow();
  EXPECT_EQ(typed(std::string(backspace) + "a\r"), "a");  // nothing to erase on an empty line
}

TEST_F(LineInputTest, EscAndCtrlZOnAnEmptyLineFail) {
  EXPECT_EQ(typed("ab\x1b"), std::nullopt);
  EXPECT_EQ(typed("\x1a"), std::nullopt);
  // The literal is split because "\x1ab" would be read as one hex escape.
  EXPECT_EQ(typed("a\x1a"
                  "b\r"),
            "ab");
}

TEST_F(LineInputTest, ExtendedKeysAreIgnoredAndAPasteIsTyped) {
  EXPECT_EQ(typed("a\x1b[A\x1b[21~b\r"), "ab");
  // The line feed inside the paste brackets is dropped and does not end the line; the \r after
  // them does.
  EXPECT_EQ(typed("\x1b[200~one\ntwo\x1b[201~\r"), "onetwo");
  EXPECT_EQ(typed("\x1b[200~" + std::string(150, 'p') + "\x1b[201~\r"), Text(lineInputMax, 'p'));
}

TEST_F(LineInputTest, CtrlCIsTheBreak) {
  terminal.feed("ab\x03");
  try {
    readConsoleLine(keyboard, screen);
    ADD_FAILURE() << "no break";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.reason, ProgramStop::Reason::breakKey);
  }
}

}  // namespace
}  // namespace vorn
