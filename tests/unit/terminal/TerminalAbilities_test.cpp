/*
 * Checks, by a table of terminal names, when a terminal is sent queries and when it is taken to
 * report the mouse.
 */
#include "runtime/terminal/TerminalAbilities.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

TEST(TerminalAbilities, OnlyTerminalsKnownToAnswerAreAsked) {
  struct Case {
    std::string term;
    bool entryHasMouse;
    bool asked;
  };
  // The name can outweigh the entry's mouse flag: "xterm" is asked without it, "linux" is not
  // asked even with it. For "someterm" the flag alone decides.
  const Case cases[] = {
      {"xterm-256color", true, true}, {"xterm", false, true},        {"rxvt-unicode-256color", true, true},
      {"tmux-256color", true, true},  {"screen", true, true},        {"screen-bare", false, false},
      {"linux", true, false},         {"vt100", false, false},       {"vt220", false, false},
      {"dumb", false, false},         {"", false, false},            {"someterm", true, true},
      {"someterm", false, false},
  };
  for (const Case& c : cases) {
    TerminalAbilities a = terminalAbilities(c.term, c.entryHasMouse);
    EXPECT_EQ(a.answersQueries, c.asked) << c.term;
    EXPECT_EQ(a.reportsMouse, c.asked) << c.term;
  }
}

}  // namespace
}  // namespace vorn
