/*
 * Checks how Keyboard turns the bytes and signals of a terminal into keys, using a terminal held
 * in memory. readChar gives single codes and acts on control keys itself, while readEvent hands
 * whole events to its caller. pollKeyboard and pollNow look at the input without returning a key;
 * what they find waits in a type-ahead for later reads. A break, a signal or the end of input
 * leaves these calls as a ProgramStop exception, which stopOf catches.
 */
#include "runtime/keyboard/Keyboard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "runtime/core/ProgramStop.h"
#include "runtime/terminal/MemoryTerminal.h"
#include "tests/support/Keys.h"

namespace vorn {
namespace {

using Reason = ProgramStop::Reason;

using test::keys::f10;
using test::keys::up;

class KeyboardTest : public ::testing::Test {
 protected:
  // The reason the call stopped the program, or nothing when it returned.
  template <typename Call>
  std::optional<ProgramStop> stopOf(Call call) {
    // Only ProgramStop is caught; another exception goes on and fails the test.
    try {
      call();
    } catch (const ProgramStop& stop) {
      return stop;
    }
    return std::nullopt;
  }

  // The screen and the keyboard are built on the members before them, so this order must stay.
  MemoryTerminal terminal;
  Screen screen{&terminal};
  Keyboard keyboard{terminal, screen};
};

TEST_F(KeyboardTest, ExtendedKeysGiveZeroThenTheScanCode) {
  terminal.feed(std::string("a") + f10 + up + "\x1a" + "b");
  EXPECT_EQ(keyboard.readChar(), 'a');
  EXPECT_EQ(keyboard.readChar(), 0);
  EXPECT_EQ(keyboard.readChar(), 68);
  EXPECT_EQ(keyboard.readChar(), 0);
  EXPECT_EQ(keyboard.readChar(), 72);
  // Ctrl-Z gives an empty result for that one read and does not end the input: the "b" behind it
  // is still read.
  EXPECT_EQ(keyboard.readChar(), std::nullopt);  // Ctrl-Z fails
  EXPECT_EQ(keyboard.readChar(), 'b');
}

// A menu took the zero of F10 and then handed over to the editor engine: the
// left-over code must not answer the next question (a quit warning).
TEST_F(KeyboardTest, ReadEventDropsTheSecondCodeReadCharStillHeld) {
  terminal.feed(std::string(f10) + "zq");
  EXPECT_EQ(keyboard.readChar(), 0);
  // F10 is 0 and then 68. The 68 still pending would read as "D" if it were not dropped.
  std::optional<KeyEvent> e = keyboard.readEvent();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, KeyEvent::Kind::character);
  EXPECT_EQ(e->ch, 'z');
  EXPECT_EQ(keyboard.readChar(), 'q');
}

TEST_F(KeyboardTest, ReadCharStopsOnBreakSignalsAndTheEndOfInput) {
  struct Case {
    const char* bytes;
    int signo;
    Reason reason;
    int number;
  };
  // SIGINT counts as the break key and carries no number; the other signals are reported with
  // theirs. With neither bytes nor a signal, the input has ended.
  const Case cases[] = {
      {"\x03", 0, Reason::breakKey, 0},
      {"", SIGINT, Reason::breakKey, 0},
      {"", SIGTERM, Reason::signal, SIGTERM},
      {"", SIGHUP, Reason::signal, SIGHUP},
      {"", SIGQUIT, Reason::signal, SIGQUIT},
      {"", 0, Reason::inputClosed, 0},
  };
  for (const Case& c : cases) {
    // A fresh set for each case, so nothing left from one stop reaches the next.
    MemoryTerminal t;
    Screen s(&t);
    Keyboard k(t, s);
    t.feed(c.bytes);
    if (c.signo) t.feedSignal(c.signo);
    std::optional<ProgramStop> stop = stopOf([&] { k.readChar(); });
    ASSERT_TRUE(stop) << "signal " << c.signo;
    EXPECT_EQ(stop->reason, c.reason) << "signal " << c.signo;
    EXPECT_EQ(stop->number, c.number);
  }
}

TEST_F(KeyboardTest, PollActsOnEvery256thCall) {
  terminal.feed("\x03");
  // 255 calls must leave the waiting Ctrl-C alone; a stop here would escape the loop and fail the
  // test. The 256th call acts on it.
  for (int i = 1; i < 256; ++i) keyboard.pollKeyboard();
  std::optional<ProgramStop> stop = stopOf([&] { keyboard.pollKeyboard(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->reason, Reason::breakKey);
}

TEST_F(KeyboardTest, PollNowActsAtOnceAndKeepsOtherKeysInOrder) {
  terminal.feed(std::string("ab") + f10);
  keyboard.pollNow();
  // Fed after the poll, so it must come out behind the keys already moved to the type-ahead.
  terminal.feed("c");
  EXPECT_EQ(keyboard.readChar(), 'a');
  EXPECT_EQ(keyboard.readChar(), 'b');
  EXPECT_EQ(keyboard.readChar(), 0);
  EXPECT_EQ(keyboard.readChar(), 68);
  EXPECT_EQ(keyboard.readChar(), 'c');

  terminal.feedSignal(SIGINT);
  std::optional<ProgramStop> stop = stopOf([&] { keyboard.pollNow(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->reason, Reason::breakKey);
}

TEST_F(KeyboardTest, CtrlSPausesUntilTheNextKeyWhichIsConsumed) {
  terminal.feed("\x13xy\x13z");
  // Ctrl-S starts the pause and x ends it without being delivered. The second Ctrl-S swallows z
  // the same way, which leaves only y.
  keyboard.pollNow();  // the first pause takes x, y is kept
  EXPECT_EQ(keyboard.readChar(), 'y');
  EXPECT_EQ(stopOf([&] { keyboard.readChar(); })->reason, Reason::inputClosed);  // z went to the pause

  terminal.feed("\x13\x03");  // a break ends a pause too
  EXPECT_EQ(stopOf([&] { keyboard.readChar(); })->reason, Reason::breakKey);
}

TEST_F(KeyboardTest, CtrlPTogglesPrinterEchoAndIsNoKey) {
  EXPECT_FALSE(keyboard.printerEcho());
  terminal.feed("\x10");
  keyboard.pollNow();
  EXPECT_TRUE(keyboard.printerEcho());
  terminal.feed("\x10q");
  // The Ctrl-P in front is acted on during the read and never returned, so q is the first key and
  // the echo is off again.
  EXPECT_EQ(keyboard.readChar(), 'q');
  EXPECT_FALSE(keyboard.printerEcho());
}

TEST_F(KeyboardTest, TypeAheadKeeps128KeysOfABurst) {
  terminal.feed(std::string(5000, 'a'));
  keyboard.pollNow();
  // The first typeAheadKeys keys of the burst are kept and the rest are lost, so the read after
  // them finds the end of input.
  for (std::size_t i = 0; i < typeAheadKeys; ++i) ASSERT_EQ(keyboard.readChar(), 'a') << i;
  EXPECT_EQ(stopOf([&] { keyboard.readChar(); })->reason, Reason::inputClosed);

  // A break behind a full type-ahead is still seen.
  terminal.feed(std::string(3000, 'b') + "\x03");
  EXPECT_EQ(stopOf([&] { keyboard.pollNow(); })->reason, Reason::breakKey);
}

// The line break and the Ctrl-C inside the paste are dropped, and that Ctrl-C does not stop the
// program. The tab stays. The mouse report gives no character, so the fifth read returns d.
TEST_F(KeyboardTest, PasteComesAsCharactersWithoutControlBytesMouseIsSkipped) {
  terminal.feed("\x1b[200~a\tb\r\nc\x03\x1b[201~");
  terminal.feed("\x1b[<0;5;7M");
  terminal.feed("d");
  std::string got;
  for (int i = 0; i < 5; ++i) got += *keyboard.readChar();
  EXPECT_EQ(got, "a\tbcd");
}

TEST_F(KeyboardTest, ReadEventLeavesControlKeysAndSigintToTheOwner) {
  terminal.feed("\x03\x13\x10");
  terminal.feedSignal(SIGINT);
  // Ctrl-C, Ctrl-S and Ctrl-P arrive as plain characters: no stop, no pause and no change of the
  // echo.
  for (std::uint8_t ch : {3, 19, 16}) {
    std::optional<KeyEvent> e = keyboard.readEvent();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, KeyEvent::Kind::character);
    EXPECT_EQ(e->ch, ch);
  }
  EXPECT_FALSE(keyboard.printerEcho());
  EXPECT_EQ(keyboard.readEvent(0), std::nullopt);  // nothing waiting
  EXPECT_EQ(stopOf([&] { keyboard.readEvent(); })->reason, Reason::inputClosed);

  // Unlike SIGINT, SIGTERM stops the program from readEvent as well.
  terminal.feedSignal(SIGTERM);
  std::optional<ProgramStop> stop = stopOf([&] { keyboard.readEvent(); });
  EXPECT_EQ(stop->reason, Reason::signal);
  EXPECT_EQ(stop->number, SIGTERM);
}

TEST_F(KeyboardTest, ReadEventPassesPasteAndMouseAsTheyCame) {
  terminal.feed("\x1b[200~x\ny\x1b[201~\x1b[<0;5;7M");
  std::optional<KeyEvent> paste = keyboard.readEvent();
  ASSERT_TRUE(paste);
  EXPECT_EQ(paste->kind, KeyEvent::Kind::paste);
  // Unlike readChar, readEvent keeps the line feed and gives the paste as a single event.
  EXPECT_EQ(paste->utf8, "x\ny");
  std::optional<KeyEvent> mouse = keyboard.readEvent();
  ASSERT_TRUE(mouse);
  EXPECT_EQ(mouse->kind, KeyEvent::Kind::mouse);
}

TEST_F(KeyboardTest, ScreenIsPresentedBeforeWaiting) {
  screen.writeText("Selection? ");
  terminal.feed("1");
  keyboard.readChar();
  EXPECT_EQ(terminal.rowText(0).substr(0, 10), "Selection?");
  // "Selection? " has 11 characters, so the cursor stands in column 11, counted from 0.
  EXPECT_EQ(terminal.cursor(), (ScreenPos{0, 11}));

  screen.writeText("x");
  // A call that does not wait and finds no key must still bring the screen up to date.
  keyboard.readEvent(0);
  EXPECT_EQ(terminal.cursor(), (ScreenPos{0, 12}));
}

// A resize, or the terminal taken back after a stop, while keys are read:
// what the terminal showed is lost, so the picture goes out again whole and
// the keys come as before.
TEST_F(KeyboardTest, APictureTheTerminalLostGoesOutAgainWhole) {
  // The three ways of taking a key; the last one meets the signal in pollNow, before the read.
  const std::function<char(Keyboard&)> ways[] = {
      [](Keyboard& k) { return *k.readChar(); },
      [](Keyboard& k) { return static_cast<char>(k.readEvent().ch); },
      [](Keyboard& k) {
        k.pollNow();
        return *k.readChar();
      }};
  for (int signo : {SIGWINCH, SIGCONT}) {
    for (const auto& take : ways) {
      MemoryTerminal t;
      Screen s(&t);
      Keyboard k(t, s);
      s.writeText("Selection? ");
      t.feed("0");
      k.readChar();  // the picture went out
      t.feedSignal(signo);
      t.feed("1");
      EXPECT_EQ(take(k), '1');
      EXPECT_EQ(t.forgetCount, 1);
      // Once for the first read and once after the signal. The text did not change in between, so
      // the second can only come from the lost picture.
      EXPECT_EQ(t.presentCount, 2);  // the same picture again
      EXPECT_EQ(t.rowText(0).substr(0, 10), "Selection?");
    }
  }
}

// While the terminal is too small the screen only asks for more room: the
// keys typed meanwhile are dropped, but for Esc, F10 and the break.
TEST_F(KeyboardTest, OnATooSmallTerminalOnlyEscF10AndTheBreakAreTaken) {
  // Typed while there was still room, so it is kept although the terminal shrinks right behind it.
  terminal.feed("a");
  terminal.resize({9, 80});
  terminal.feed("bc" + f10 + "\x1b");
  terminal.resize({25, 40});
  terminal.feed("d");
  EXPECT_EQ(keyboard.readChar(), 'a');
  EXPECT_EQ(keyboard.readChar(), 0);
  EXPECT_EQ(keyboard.readChar(), 68);
  // Sizes take effect in order with the keys. The larger size lies behind Esc, so the screen is
  // still too small here, and b and c have been dropped.
  EXPECT_TRUE(screen.tooSmall());
  EXPECT_EQ(keyboard.readChar(), 27);
  EXPECT_EQ(keyboard.readChar(), 'd');
  EXPECT_FALSE(screen.tooSmall());
  EXPECT_EQ(screen.size(), (ScreenSize{25, 40}));
  // Too small again: e is dropped, while the Ctrl-C behind it still stops the program.
  terminal.resize({5, 30});
  terminal.feed("e" + test::keys::ctrl('C'));
  EXPECT_EQ(stopOf([&] { keyboard.readChar(); })->reason, Reason::breakKey);
}

}  // namespace
}  // namespace vorn
