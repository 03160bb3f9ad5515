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
    screen.openWindow(3, 15, 15, "Save Option", 10, 15, 5, 50);
    screen.writeText("\n  Filename: ");
  }
  std::optional<Text> typed(const std::string& keys, CharsetKind set = CharsetKind::pc) {
    terminal.feed(keys);
    return readConsoleLine(keyboard, screen, set);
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
  terminal.feed(std::string(backspace) + "Z\r");
  EXPECT_EQ(readConsoleLine(keyboard, screen, CharsetKind::pc), std::string(35, 'n') + "Z");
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

// 漢 is wide, € narrow; e and its accent are one character, shown composed.
TEST_F(LineInputTest, AUtf8LineTakesAnyCharacterAndBackspaceTakesOneWhole) {
  EXPECT_EQ(typed("\xE6\xBC\xA2\xE2\x82\xAC" "e\xCC\x81" "a" + std::string(backspace) + "\r", CharsetKind::utf8),
            "\xE6\xBC\xA2\xE2\x82\xAC" "e\xCC\x81");
  const auto& row = screen.cells()[12];
  EXPECT_EQ(row[28].unicode, U'\u6F22');
  EXPECT_TRUE(row[28].wide && row[29].wideTail);
  EXPECT_EQ(row[30].unicode, U'\u20AC');
  EXPECT_EQ(row[31].unicode, U'\u00E9');
  EXPECT_EQ(row[32].ch, ' ');
  EXPECT_EQ(typed("e\xCC\x81" + std::string(backspace) + "x\r", CharsetKind::utf8), "x");
  EXPECT_EQ(typed("\x1b[200~\xE6\xBC\xA2\xFF\n\xE2\x82\xAC\x1b[201~\r", CharsetKind::utf8),
            "\xE6\xBC\xA2\xE2\x82\xAC");
}

// 漢 does not fit in the row's last column: it goes to the next row, and
// Backspace takes back the blank it left too.
TEST_F(LineInputTest, AWideCharacterThatDoesNotFitGoesToTheNextRow) {
  terminal.feed(std::string(35, 'n') + "\xE6\xBC\xA2");
  EXPECT_THROW(readConsoleLine(keyboard, screen, CharsetKind::utf8), ProgramStop);  // the input ran out
  EXPECT_EQ(shown(12, 63, 1), " ");
  EXPECT_EQ(screen.cells()[13][16].unicode, U'\u6F22');
  screen.clearWindow();
  screen.gotoXY(1, 12);
  EXPECT_EQ(typed(std::string(35, 'n') + "\xE6\xBC\xA2" + backspace + "x\r", CharsetKind::utf8),
            std::string(35, 'n') + "x");
  EXPECT_EQ(shown(11, 62, 2), "nx");  // the window scrolled at the Enter
}

// ä is in the code page, € is not: the status row tells so until the next key.
TEST_F(LineInputTest, ACharacterTheCodePageLacksIsRefusedWithTheTextsMessage) {
  screen.at(screen.statusRow(), 0) = Cell{'s', 7};
  terminal.feed("\xC3\xA4\xE2\x82\xAC");
  EXPECT_THROW(readConsoleLine(keyboard, screen, CharsetKind::pc), ProgramStop);
  EXPECT_EQ(terminal.rowText(screen.statusRow()).substr(0, 31), " Character not in the code page");
  EXPECT_EQ(shown(12, 28, 2), "\x84 ");
  terminal.feed("\xE2\x82\xAC" "b");
  EXPECT_THROW(readConsoleLine(keyboard, screen, CharsetKind::pc), ProgramStop);
  EXPECT_EQ(terminal.rowText(screen.statusRow()).substr(0, 1), "s");
}

TEST_F(LineInputTest, CtrlCIsTheBreak) {
  terminal.feed("ab\x03");
  try {
    readConsoleLine(keyboard, screen, CharsetKind::pc);
    ADD_FAILURE() << "no break";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.reason, ProgramStop::Reason::breakKey);
  }
}

}  // namespace
}  // namespace vorn
