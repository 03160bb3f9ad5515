/*
 * Checks what a stopped program leaves on the screen and what status its process ends with. The
 * ReportStop tests run in this process on a terminal in memory, with keys and signals queued
 * beforehand, and compare that terminal with the program's own screen. The RunProgram tests fork,
 * because runProgram needs a controlling terminal and may end its process by a signal; the parent
 * then judges the child by its output and wait status.
 */
#include "runtime/services/Frame.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <new>
#include <string>

#include "runtime/services/Platform.h"
#include "runtime/services/Services.h"
#include "runtime/terminal/MemoryTerminal.h"

namespace vorn {
namespace {

// The members are built in this order and destroyed in reverse: the platform is given the terminal
// and the scope is given the platform, so neither may move ahead of what it uses.
struct OnPlatform {
  MemoryTerminal terminal;
  Platform platform{terminal, {}, "/", "/"};
  PlatformScope scope{platform};

  // The row of the program's screen without trailing blanks. In a blank row find_last_not_of gives
  // npos, and adding 1 wraps it to 0, so the result is empty.
  std::string row(int r) const {
    std::string bytes;
    for (const Cell& cell : platform.screen.cells()[r]) bytes += static_cast<char>(cell.ch);
    return bytes.substr(0, bytes.find_last_not_of(' ') + 1);
  }
};

TEST(ReportStop, RuntimeErrorNearTheBottomThenAKeyThenTheBreakMessage) {
  struct Case {
    int number;
    const char* line;
  };
  const Case cases[] = {
      {1000, "1000 Window does not fit on the screen"},
      {1001, "1001 Not enough memory"},
      {7, "   7 Run-time error"},
  };
  for (const Case& c : cases) {
    OnPlatform on;
    writeText("report\n");
    // The cursor is now at row 5, column 0. The break message starts on the row below, 6, and
    // leaves the cursor two rows under itself, at 8.
    for (int r = 0; r < 4; ++r) writeText("\n");
    // Old text across the whole row shows that the error line replaces all of it and not just its
    // own length.
    for (int col = 0; col < screenCols; ++col) on.platform.screen.at(23, col).ch = '#';
    // The blank answers the key wait; the x must still be there for readChar afterwards.
    on.terminal.feed(" x");
    reportStop({ProgramStop::Reason::runtimeError, c.number});

    // What stood on the terminal while it waited for the key.
    EXPECT_EQ(on.terminal.rowText(23).substr(0, 40), (std::string(c.line) + std::string(80, ' ')).substr(0, 40));
    EXPECT_EQ(on.terminal.rowText(23).find('#'), std::string::npos);
    EXPECT_EQ(on.terminal.rowText(24).substr(0, 20), "Press the SPACE bar ");
    EXPECT_EQ(on.terminal.rowText(5), std::string(80, ' '));

    // From here the program's screen is read, not the terminal: it also has the break message,
    // written after the key.
    EXPECT_EQ(on.row(0), "report");
    EXPECT_EQ(on.row(6), "Program interrupted");
    EXPECT_EQ(on.row(23), c.line);
    EXPECT_EQ(on.platform.screen.cursor(), (ScreenPos{8, 0}));
    EXPECT_EQ(readChar(), 'x');  // only one key was taken
  }
}

TEST(ReportStop, BreakWritesItsMessageAtTheCursorAndTheRestEndQuietly) {
  OnPlatform on;
  writeText("abc");
  reportStop({ProgramStop::Reason::breakKey});
  EXPECT_EQ(on.row(0), "abc");
  EXPECT_EQ(on.row(1), "Program interrupted");
  EXPECT_EQ(on.platform.screen.cursor(), (ScreenPos{3, 0}));

  // A copy of every cell, so that one comparison proves that neither of the two stops below wrote
  // anything.
  const CellGrid before = on.platform.screen.cells();
  on.terminal.feedSignal(SIGTERM);  // not read: these two wait for nothing
  reportStop({ProgramStop::Reason::signal, SIGTERM});
  reportStop({ProgramStop::Reason::inputClosed});
  EXPECT_EQ(on.platform.screen.cells(), before);

  // A signal during the key wait of an error report ends the program by it.
  try {
    reportStop({ProgramStop::Reason::runtimeError, 1000});
    ADD_FAILURE() << "the signal was lost";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.reason, ProgramStop::Reason::signal);
    EXPECT_EQ(stop.number, SIGTERM);
  }
}

// runProgram on a real pseudo-terminal, in a child process.
struct PtyRun {
  // The status as waitpid gives it, to be taken apart with WIFEXITED and its relatives; it is not
  // the exit code itself.
  int status = 0;
  std::string output;
};

// Program bodies for runProgram, one for each way to end: some return an outcome, the others
// throw.
ProgramOutcome returns() { return ProgramOutcome::done; }
ProgramOutcome findsNothing() { return ProgramOutcome::nothingDone; }
ProgramOutcome isRefused() { return ProgramOutcome::refused; }
ProgramOutcome stoppedBySignal() { throw ProgramStop{ProgramStop::Reason::signal, SIGTERM}; }
ProgramOutcome runsOutOfMemory() { throw std::bad_alloc(); }
ProgramOutcome interrupted() {
  writeText("working");
  throw ProgramStop{ProgramStop::Reason::breakKey};
}
ProgramOutcome losesTheTerminal() { throw ProgramStop{ProgramStop::Reason::inputClosed}; }

// Reads what the child shows; `answer` is typed once `prompt` appeared.
PtyRun runOnPty(ProgramEntry entry, const std::string& prompt = "", const std::string& answer = "") {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  // The child must leave by _exit, or it would return into the test runner and go on with the
  // remaining tests as a second process.
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    char name[] = "frametest";
    char* argv[] = {name, nullptr};
    _exit(runProgram(1, argv, entry, {}));
  }
  PtyRun run;
  bool answered = prompt.empty();
  // A safety limit so that a fault cannot hang the test run.
  for (int waited = 0; waited < 100; ++waited) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buffer[4096];
      ssize_t n = read(master, buffer, sizeof buffer);
      // On Linux a read from the master fails once the child's side is closed, so an error here is
      // the usual end of output, just as 0 would be.
      if (n <= 0) break;
      run.output.append(buffer, static_cast<std::size_t>(n));
      // Only silence counts towards the limit: about 100 polls of 100 ms, or ten seconds, with no
      // output.
      waited = 0;
    }
    // The search covers all output so far, since a prompt may arrive split over two reads.
    if (!answered && run.output.find(prompt) != std::string::npos) {
      answered = write(master, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    }
  }
  // The wait comes before the close: closing the master hangs up the terminal, and the SIGHUP
  // could change the status of a child still running.
  waitpid(pid, &run.status, 0);
  close(master);
  return run;
}

TEST(RunProgram, EndsWithTheOutcomesStatusOrTheStops) {
  struct Case {
    ProgramEntry entry;
    int status;
  };
  for (const Case& c : {Case{returns, 0}, Case{findsNothing, 1}, Case{isRefused, 2}, Case{interrupted, 130},
                        Case{losesTheTerminal, 129}}) {
    PtyRun run = runOnPty(c.entry);
    ASSERT_TRUE(WIFEXITED(run.status)) << c.status;
    EXPECT_EQ(WEXITSTATUS(run.status), c.status);
  }
  EXPECT_NE(runOnPty(interrupted).output.find("Program interrupted"), std::string::npos);

  // A stop by signal has no exit code: the child is expected to die of that same signal, so its
  // parent sees the true cause.
  PtyRun signalled = runOnPty(stoppedBySignal);
  ASSERT_TRUE(WIFSIGNALED(signalled.status));
  EXPECT_EQ(WTERMSIG(signalled.status), SIGTERM);
}

TEST(RunProgram, ExhaustedMemoryIsError1001WithItsKeyWait) {
  // Without the typed blank the child would stay in the key wait of the error report.
  PtyRun run = runOnPty(runsOutOfMemory, "Press the SPACE bar", " ");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 3);
  EXPECT_NE(run.output.find("Not enough memory"), std::string::npos);
  EXPECT_NE(run.output.find("Program interrupted"), std::string::npos);
}

TEST(RunProgram, WithoutAControllingTerminalSaysSoAndRunsNothing) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // A new session has no controlling terminal, even when the tests themselves were started from
    // one.
    setsid();
    dup2(pipeEnds[1], 2);
    char name[] = "/usr/bin/vornprint";
    char* argv[] = {name, nullptr};
    // If the entry ran after all, the status would be 99 instead of the expected 1.
    _exit(runProgram(1, argv, []() -> ProgramOutcome { _exit(99); }, {}));
  }
  // The parent's copy of the write end has to go first, or the read loop below would never see the
  // end of the pipe.
  close(pipeEnds[1]);
  std::string said;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The message names the program by the last part of argv[0], without "/usr/bin/".
  EXPECT_EQ(said, "vornprint: no controlling terminal\n");
}

}  // namespace
}  // namespace vorn
