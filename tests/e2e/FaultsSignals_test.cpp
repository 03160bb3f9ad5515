// Signals to both programs wherever they wait: the terminal modes are as
// before the start and the terminal is given back its usual state (cursor
// shown, wrapping on, no bracketed paste or mouse reports) as the last thing
// the program writes.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "runtime/terminal/EscapeSequences.h"
#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

std::string restoreSequence() {
  std::string out;
  for (std::string_view s :
       {esc::endSynchronizedUpdate, esc::resetAttributes, esc::autoMarginOn, esc::showCursor,
        esc::bracketedPasteOff, esc::mouseSgrOff, esc::mouseDragOff, esc::mouseButtonsOff})
    out.append(s);
  return out;
}

struct Waiting {
  const char* what;
  std::string program;
  std::vector<std::string> args;
  std::string shown;  // the program waits once this is shown
  bool inEditor;      // Ctrl-C is a key there, and SIGINT no break
};

const Waiting places[] = {
    {"editor", "vorned-nowait", {"report.txt"}, "VORN Editor", true},
    {"retrace editor", "vorned", {"report.txt"}, "VORN Editor", true},
    {"editor's menu", "vorned-nowait", {"missing.txt"}, "Selection?", false},
    {"print report", "vornprint", {"missing.lst"}, "Strike any key", false},
    {"long printout", "vornprint", {"big.lst"}, "Printing BIG.LST", false},
};

// How the program ends: killed by `signo`, or by itself (0, or the break).
void expectEnded(PtySession& s, int signo) {
  ASSERT_TRUE(s.waitForExit());
  if (signo == 0 || signo == SIGINT) {
    EXPECT_TRUE(s.exitStatus()->exited);
  } else {
    EXPECT_FALSE(s.exitStatus()->exited);
    EXPECT_EQ(s.exitStatus()->signal, signo);
  }
}

TEST(FaultsSignals, EveryWayOutRestoresTheTerminal) {
  for (const Waiting& place : places) {
    for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV}) {
      SCOPED_TRACE(std::string(place.what) + ", signal " + std::to_string(signo));
      TempDir dir;
      dir.write("REPORT.TXT", "text\r\n");
      std::string big = dir.write("big.lst", " HEADER\n");
      ASSERT_EQ(::truncate(big.c_str(), 64LL << 30), 0);
      LaunchOptions options = editorOptions(dir, {.args = place.args, .program = place.program});
      options.env = {{"VORN_PRINTER", "/dev/null"}};
      options.unsetEnv.clear();
      PtySession s(options);
      ASSERT_TRUE(s.waitForText(place.shown)) << s.screen();
      s.kill(signo);
      if (place.inEditor && signo == SIGINT) {
        s.type("typed after SIGINT ");
        ASSERT_TRUE(s.waitForText("typed after SIGINT text"));
        ASSERT_TRUE(quitWithoutSaving(s));
      }
      expectEnded(s, place.inEditor && signo == SIGINT ? 0 : signo);
      EXPECT_TRUE(s.modesRestored());
      EXPECT_TRUE(s.cursorVisible());
      std::string tail = restoreSequence();
      EXPECT_TRUE(s.output().ends_with(tail)) << testing::PrintToString(
          s.output().substr(s.output().size() - std::min<std::size_t>(80, s.output().size())));
    }
  }
}

}  // namespace
}  // namespace vorn::test::e2e
