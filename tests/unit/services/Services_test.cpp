/*
 * Calls the services as a program does, as free functions without a platform argument, and checks
 * their effect on a platform built over a terminal in memory. Each test sets up its own platform
 * and puts it in force through a scope; keys are fed to the terminal before the call that reads
 * them.
 */
#include "runtime/services/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/services/Platform.h"
#include "runtime/terminal/MemoryTerminal.h"

namespace vorn {
namespace {

struct OnPlatform {
  explicit OnPlatform(std::vector<std::string> arguments = {})
      : platform(terminal, std::move(arguments), "/", "/") {}
  // Declared ahead of the platform because members are initialised in order of declaration, and
  // the platform is constructed with the terminal.
  MemoryTerminal terminal;
  Platform platform;
  PlatformScope scope{platform};
};

// The arguments are joined without quoting, so {"a", "b c"} reads like three words, and an empty
// argument still adds its blank.
TEST(CommandLine, ABlankBeforeEachArgument) {
  struct Case {
    std::vector<std::string> arguments;
    Text tail;
  };
  const Case cases[] = {
      {{}, ""},
      {{"report.txt"}, " report.txt"},
      {{"a", "b c"}, " a b c"},
      {{""}, " "},
  };
  for (const Case& c : cases) {
    OnPlatform on(c.arguments);
    EXPECT_EQ(commandLine(), c.tail);
  }
}

TEST(CommandLine, ArgumentsKeepTheirBytes) {
  // UTF-8 stays UTF-8 whatever the locale, and so do bytes that are none.
  OnPlatform on({"r\xC3\xA9sum\xC3\xA9.txt", "\xE6\xBC\xA2\xFF"});
  EXPECT_EQ(commandLine(), Text(" r\xC3\xA9sum\xC3\xA9.txt \xE6\xBC\xA2\xFF"));
}

TEST(Services, WindowsAndTextReachTheScreen) {
  OnPlatform on;
  Screen& screen = on.platform.screen;
  openWindow(3, 15, 15, "Save Option", 10, 15, 5, 50);
  EXPECT_TRUE(writeText("\n  Filename: "));
  EXPECT_EQ(screen.windowNumber(), 3);
  // The cursor counts from the window's interior, which begins at 11,16 inside the frame: one line
  // down is 12, and the 12 characters of "  Filename: " lead to column 28.
  EXPECT_EQ(screen.interior().top + screen.cursor().row, 12);
  EXPECT_EQ(screen.interior().left + screen.cursor().col, 28);
  setWindowAttribute(0x70);
  clearWindow();
  EXPECT_EQ(screen.cells()[11][16].attr, 0x70);
  EXPECT_TRUE(removeWindow());
  EXPECT_FALSE(removeWindow());
  try {
    // 26 rows from row 0 are one more than the screen's 25.
    openWindow(5, 7, 15, "", 0, 0, 26, 80);
    ADD_FAILURE() << "accepted a window below the screen";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.number, 1000);
  }
}

TEST(Services, KeyboardInputThroughTheCurrentInput) {
  OnPlatform on;
  on.terminal.feed("name\r\x1b[21~");
  EXPECT_EQ(readLine(), "name");
  // A key without a character is read as two: 0 first, then its scan code, 68 for the sequence fed
  // above.
  EXPECT_EQ(readChar(), 0);
  EXPECT_EQ(readChar(), 68);
}

TEST(Services, EveryOperationPassesThePoll) {
  OnPlatform on;
  on.terminal.feed("\x03");
  try {
    // setWindowAttribute reads no input itself, yet the break must surface within 256 calls; which
    // call notices it is left open.
    for (int i = 0; i < 256; ++i) setWindowAttribute(7);
    ADD_FAILURE() << "the break was not seen";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.reason, ProgramStop::Reason::breakKey);
  }
}

}  // namespace
}  // namespace vorn
