// Signals to both programs wherever they wait: the terminal modes are as
// before the start and the terminal is given back its usual state (cursor
// shown, wrapping on, no bracketed paste or mouse reports) as the last thing
// the program writes. A stop gives it back the same way, and the continue
// takes it again.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>

#include "runtime/terminal/EscapeSequences.h"
#include "tests/e2e/EndingSignals.h"
#include "tests/e2e/VornedSupport.h"
#include "tests/e2e/harness/Wrappers.h"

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
    {"synchronized editor", "vorned", {"report.txt"}, "VORN Editor", true},
    {"editor's menu", "vorned-nowait", {"missing.txt"}, "Selection?", false},
    {"print report", "vornprint", {"missing.lst"}, "Strike any key", false},
    {"long printout", "vornprint", {"big.lst"}, "Printing BIG.LST", false},
};

// Every signal whose default action ends the process, and what it does to
// the program: an end by that signal, the break (SIGINT outside the editor),
// nothing at all (SIGINT in the editor, where Ctrl-C is a key, and SIGPIPE,
// which only makes a write fail).
enum class Outcome { endsByIt, endsByItself, goesOn };

Outcome outcomeOf(int signo, const Waiting& place) {
  if (signo == SIGPIPE || (signo == SIGINT && place.inEditor)) return Outcome::goesOn;
  if (signo == SIGINT) return Outcome::endsByItself;
  return Outcome::endsByIt;
}

// A program the signal left running is shown to go on, then ended: in the
// editor by typing and quitting, elsewhere by SIGTERM.
void expectGoesOn(PtySession& s, const Waiting& place) {
  if (place.inEditor) {
    s.type("typed after the signal ");
    ASSERT_TRUE(s.waitForText("typed after the signal text"));
    ASSERT_TRUE(quitWithoutSaving(s));
    ASSERT_TRUE(s.waitForExit());
    EXPECT_TRUE(s.exitStatus()->exited);
    return;
  }
  EXPECT_FALSE(s.waitForExit(Milliseconds(300)));
  s.kill(SIGTERM);
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitStatus()->signal, SIGTERM);
}

void PrintTo(const Waiting& place, std::ostream* out) { *out << place.what; }

class FaultsSignals : public testing::TestWithParam<Waiting> {};

TEST_P(FaultsSignals, EveryWayOutRestoresTheTerminal) {
  const Waiting& place = GetParam();
  for (int signo : endingSignals()) {
    SCOPED_TRACE(std::string(place.what) + ", signal " + std::to_string(signo) + " " + strsignal(signo));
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
    switch (outcomeOf(signo, place)) {
      case Outcome::goesOn: expectGoesOn(s, place); break;
      case Outcome::endsByItself:
        ASSERT_TRUE(s.waitForExit());
        EXPECT_TRUE(s.exitStatus()->exited);
        break;
      case Outcome::endsByIt:
        ASSERT_TRUE(s.waitForExit());
        EXPECT_FALSE(s.exitStatus()->exited);
        EXPECT_EQ(s.exitStatus()->signal, signo);
        break;
    }
    EXPECT_TRUE(s.modesRestored());
    EXPECT_TRUE(s.cursorVisible());
    std::string tail = restoreSequence();
    EXPECT_TRUE(s.output().ends_with(tail)) << testing::PrintToString(
        s.output().substr(s.output().size() - std::min<std::size_t>(80, s.output().size())));
  }
}

// The program run as a shell's job: the shell stops it, draws over its
// picture, and brings it back to the foreground once the test lets it.
const char* jobShell = R"(set -m
"$@"
printf '\033[2J\033[Hshell prompt'
while [ ! -e resume ]; do sleep 0.02; done
fg >/dev/null)";

// The process the shell runs as its job.
pid_t jobOf(pid_t shell) {
  for (int tries = 0; tries < 500; ++tries) {
    std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children");
    pid_t child = 0;
    if (children >> child) return child;
    usleep(10000);
  }
  return 0;
}

// What the terminal was told after its last picture: nothing of the
// program's own modes follows the restore.
testing::AssertionResult givenBack(const std::string& output) {
  std::size_t at = output.rfind(restoreSequence());
  if (at == std::string::npos) return testing::AssertionFailure() << "terminal not given back";
  for (std::string_view mode : {esc::autoMarginOff, esc::mouseButtonsOn, esc::bracketedPasteOn, esc::hideCursor}) {
    if (output.find(mode, at) != std::string::npos)
      return testing::AssertionFailure() << "set again after the restore: "
                                         << testing::PrintToString(std::string(mode));
  }
  return testing::AssertionSuccess();
}

TEST(FaultsJobControl, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  struct Job {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    std::string shown;
    std::string typed, typedShown;  // keys that arrive at once only in raw mode
  };
  const Job jobs[] = {
      {"editor", "vorned-nowait", {"report.txt"}, "VORN Editor", "abc", "abctext"},
      {"print report", "vornprint", {"missing.lst"}, "Strike any key", "x", ""},
  };
  std::optional<std::string> shell = onPath("bash");
  if (!shell) GTEST_SKIP() << "bash is not on PATH: no shell to run the programs as its jobs";
  for (const Job& job : jobs) {
    for (int signo : {SIGTSTP, SIGTTIN, SIGTTOU}) {
      SCOPED_TRACE(std::string(job.what) + ", " + strsignal(signo));
      TempDir dir;
      dir.write("REPORT.TXT", "text\r\n");
      LaunchOptions options = editorOptions(dir, {.args = job.args, .program = job.program});
      std::vector<std::string> args = {"-c", jobShell, "sh", options.program};
      args.insert(args.end(), options.args.begin(), options.args.end());
      options.program = *shell;
      options.args = args;
      PtySession s(options);
      ASSERT_TRUE(s.waitForText(job.shown)) << s.screen();
      pid_t program = jobOf(s.pid());
      ASSERT_GT(program, 0);
      ::kill(program, signo);
      ASSERT_TRUE(s.waitForText("shell prompt"));
      EXPECT_TRUE(s.modesRestored());
      EXPECT_TRUE(s.cursorVisible());
      EXPECT_TRUE(givenBack(s.output()));
      dir.write("resume", "");
      ASSERT_TRUE(s.waitForText(job.shown)) << "not repainted";
      EXPECT_EQ(s.screen().find("shell prompt"), std::string::npos) << s.screen();
      EXPECT_FALSE(s.currentModes().c_lflag & (ICANON | ECHO));
      s.type(job.typed);
      if (!job.typedShown.empty()) {
        ASSERT_TRUE(s.waitForText(job.typedShown));
        ASSERT_TRUE(quitWithoutSaving(s));
      }
      ASSERT_TRUE(s.waitForExit());
      EXPECT_TRUE(s.modesRestored());
      EXPECT_TRUE(givenBack(s.output()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Places, FaultsSignals, testing::ValuesIn(places),
                         [](const testing::TestParamInfo<Waiting>& info) {
                           std::string name;
                           for (char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace vorn::test::e2e
