/*
 * Checks the in-memory terminal that other tests use in place of a real one. Fed bytes come back
 * from readKey as decoded events, and a presented grid can be read back as cells or as UTF-8 text.
 */
#include "runtime/terminal/MemoryTerminal.h"

#include <gtest/gtest.h>

#include <csignal>

namespace vorn {
namespace {

TEST(MemoryTerminal, FedKeysThenATrailingEscThenTheEnd) {
  MemoryTerminal terminal;
  terminal.feed("a\x1b[Ab\x1b");
  EXPECT_EQ(terminal.readKey(-1)->ch, 'a');
  EXPECT_EQ(terminal.readKey(-1)->scan, scan::up);
  EXPECT_EQ(terminal.readKey(-1)->ch, 'b');
  // Nothing follows the Esc, so even a wait of 0 gives it as a key.
  auto esc = terminal.readKey(0);
  ASSERT_TRUE(esc);
  EXPECT_EQ(esc->kind, KeyEvent::Kind::character);
  EXPECT_EQ(esc->ch, 27);
  // With a limited wait, empty input gives nothing; only the unlimited wait, -1, reports the end.
  EXPECT_EQ(terminal.readKey(0), std::nullopt);
  EXPECT_EQ(terminal.readKey(100), std::nullopt);
  EXPECT_EQ(terminal.readKey(-1)->kind, KeyEvent::Kind::inputClosed);
}

TEST(MemoryTerminal, SignalsComeAsEvents) {
  MemoryTerminal terminal;
  terminal.feed("k");
  terminal.feedSignal(SIGTERM);
  // The signal overtakes the key fed before it.
  auto signal = terminal.readKey(-1);
  ASSERT_TRUE(signal);
  EXPECT_EQ(signal->kind, KeyEvent::Kind::signal);
  EXPECT_EQ(signal->signo, SIGTERM);
  EXPECT_EQ(terminal.readKey(-1)->ch, 'k');
}

TEST(MemoryTerminal, PresentedPictureReadsBackThroughTheGlyphs) {
  MemoryTerminal terminal;
  CellGrid cells{};
  cells[0][0] = Cell{0xC9, 15};
  cells[0][1] = Cell{0xCD, 15};
  cells[0][2] = Cell{0x01, 7};
  cells[2][79] = Cell{'!', 7};
  terminal.present(cells, {2, 5}, false);
  EXPECT_EQ(terminal.presentCount, 1);
  EXPECT_EQ(terminal.cursor(), (ScreenPos{2, 5}));
  EXPECT_FALSE(terminal.cursorVisible());
  EXPECT_EQ(terminal.shown()[0][0].attr, 15);
  EXPECT_EQ(terminal.rowText(0), "╔═☺" + std::string(77, ' '));
  // Trailing blanks are dropped, and 24 line ends separate the 25 rows.
  EXPECT_EQ(terminal.screenText(), "╔═☺\n\n" + std::string(79, ' ') + "!" + std::string(22, '\n'));
}

}  // namespace
}  // namespace vorn
