// A hang-up or termination of the editor with a text it has not saved: the
// text is kept, exactly as a save would have written it, in a new file only
// its owner can read; the file itself and the terminal are as they were.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/EndingSignals.h"
#include "tests/e2e/VornedSupport.h"
#include "tests/e2e/harness/Wrappers.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

const std::string original = "first\r\nsecond\r\n";

mode_t modeOf(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// The end by the signal: killed by it, the file untouched, the terminal back.
void expectEndBy(PtySession& s, int signo, const TempDir& dir, const std::string& file = original) {
  ASSERT_TRUE(s.waitForExit());
  EXPECT_FALSE(s.exitStatus()->exited);
  EXPECT_EQ(s.exitStatus()->signal, signo);
  EXPECT_TRUE(s.modesRestored());
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(dir.read("REPORT.TXT"), file);
}

// Keys, then what the screen shows once the editor has taken them all: the
// next keys or the signal must not overtake them.
struct Step {
  std::string keys;
  std::string shown;
};

struct Interruption {
  std::string what;
  std::vector<Step> steps;
  int signo;
  std::string kept;  // empty: nothing is kept
};

TEST(FaultsHangUp, ChangedTextIsKeptWhereverTheSignalFindsIt) {
  const std::string typedText = "new first\r\nsecond\r\n";
  const Step typed{"new ", "new first"};
  const Step warning{"\x1b", "WARNING"};
  std::vector<Interruption> cases = {
      {"hang-up while editing", {typed}, SIGHUP, typedText},
      {"termination while editing", {typed}, SIGTERM, typedText},
      {"a line joined", {{keys::end + keys::del, "firstsecond"}}, SIGHUP,
       "firstsecond\r\n"},
      {"at the save prompt", {typed, {keys::f10, "Save Option"}}, SIGHUP, typedText},
      {"at the quit warning", {typed, warning}, SIGTERM, typedText},
      {"at a failed save's report",
       {typed, {keys::f10, "Save Option"},
        {"nodir\\x.txt" + keys::enter, "Press any key to continue editing."}},
       SIGHUP, typedText},
      // Changed in an earlier run of the editor, unchanged in this one, which
      // starts again at the top.
      {"after resuming", {typed, warning, {"n", "Col 1 "}}, SIGHUP, typedText},
      {"unchanged", {}, SIGHUP, ""},
      // Each step waits for a sign only that key can give: "Col 1 " stands
      // on the screen until the "x" has moved the cursor on.
      {"changed back", {{"x", "Col 2 "}, {keys::backspace, "Col 1 "}}, SIGTERM, ""},
  };
  // Every other signal that would end the editor does the same, the crash
  // signals too, from the text as it lies (SIGINT is no such signal in the
  // editor, and SIGPIPE is ignored).
  for (int signo : endingSignals()) {
    if (signo != SIGINT && signo != SIGPIPE) cases.push_back({strsignal(signo), {typed}, signo, typedText});
  }
  for (const Interruption& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("REPORT.TXT", original);
    PtySession s(editorOptions(dir, {.args = {"report.txt"}}));
    ASSERT_TRUE(s.waitForText("VORN Editor"));
    for (const Step& step : c.steps) {
      if (step.keys == "\x1b") {
        s.typeEsc();
      } else {
        s.type(step.keys);
      }
      ASSERT_TRUE(s.waitForText(step.shown));
    }
    s.pump();
    s.kill(c.signo);
    expectEndBy(s, c.signo, dir);
    if (c.kept.empty()) {
      EXPECT_FALSE(dir.exists("REPORT.TXT.save"));
      continue;
    }
    EXPECT_EQ(dir.read("REPORT.TXT.save"), c.kept);
    EXPECT_EQ(modeOf(dir.path("REPORT.TXT.save")), 0600u);
  }
}

// The terminal stops reading while the editor repaints page after page: a
// hang-up or termination keeps the text all the same, without the terminal
// reading a byte more.
TEST(FaultsHangUp, ATerminalThatStopsReadingDoesNotHoldTheCopy) {
  for (int signo : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signo));
    TempDir dir;
    std::string text;
    for (int line = 0; line < 20000; ++line) text += "line " + std::to_string(line) + " of a long text\r\n";
    dir.write("REPORT.TXT", text);
    PtySession s(editorOptions(dir, {.args = {"report.txt"}}));
    ASSERT_TRUE(s.waitForText("VORN Editor"));
    s.type("x");
    ASSERT_TRUE(s.waitForText("xline 0 of"));
    std::string pages;
    for (int i = 0; i < 300; ++i) pages += keys::pageDown;
    s.type(pages);  // and from now on nothing is read
    std::this_thread::sleep_for(Milliseconds(500));
    s.kill(signo);
    bool kept = false;
    for (int tries = 0; tries < 500 && !kept; ++tries) {
      kept = dir.exists("REPORT.TXT.save");
      std::this_thread::sleep_for(Milliseconds(10));
    }
    EXPECT_TRUE(kept);
    expectEndBy(s, signo, dir, text);
    EXPECT_EQ(dir.read("REPORT.TXT.save"), "x" + text);
  }
}

// Memory runs out in the middle of editing (a limit on the address space, a
// large text pasted twice): run-time error 1001 ends the program, and the
// text as it stood is kept first.
TEST(FaultsHangUp, RunningOutOfMemoryKeepsTheText) {
#ifdef VORN_SANITIZED
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves; the plain build runs this";
#endif
  TempDir dir;
  std::string text;
  while (text.size() < (30u << 20)) text += "a line of a thirty megabyte text\r\n";
  dir.write("REPORT.TXT", text);
  const Wrapper limit = limited({"--as=" + std::to_string(300000 * 1024), "--"});  // ulimit -v 300000
  if (!limit.missing.empty()) GTEST_SKIP() << limit.missing;
  PtySession s(editorOptions(dir, {.args = {"report.txt"}, .wrapper = limit.words}));
  ASSERT_TRUE(s.waitForText("VORN Editor", Milliseconds(30000)));
  s.type("x");
  ASSERT_TRUE(s.waitForText("xa line of"));
  s.type(keys::ctrl('a') + keys::ctrl('c') + keys::ctrl('v') + keys::ctrl('v') + keys::ctrl('v'));
  ASSERT_TRUE(s.waitForText("1001 Not enough memory", Milliseconds(60000)));
  EXPECT_TRUE(dir.exists("REPORT.TXT.save"));
  s.type(" ");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_TRUE(s.modesRestored());
  EXPECT_EQ(dir.read("REPORT.TXT"), text);
  std::string kept = dir.read("REPORT.TXT.save");
  EXPECT_TRUE(kept.starts_with("xa line of")) << kept.substr(0, 40);
  EXPECT_GE(kept.size(), text.size());
}

// The first free name beside the file, whether the copy is written at the
// next wait (SIGHUP) or on the spot from the names made ready at the start
// (SIGSEGV).
TEST(FaultsHangUp, TakenNamesAndLinksAreNeverOverwritten) {
  for (int signo : {SIGHUP, SIGSEGV}) {
    SCOPED_TRACE(strsignal(signo));
    TempDir dir;
    TempDir home;
    dir.write("REPORT.TXT", original);
    dir.write("victim", "precious");
    dir.write("REPORT.TXT.save", "an older rescue");
    ASSERT_EQ(symlink(dir.path("victim").c_str(), dir.path("REPORT.TXT.save1").c_str()), 0);
    PtySession s(editorOptions(dir, {.args = {"report.txt"}, .env = {{"HOME", home.path()}}}));
    ASSERT_TRUE(s.waitForText("VORN Editor"));
    s.type("new ");
    ASSERT_TRUE(s.waitForText("new first"));
    s.kill(signo);
    expectEndBy(s, signo, dir);
    EXPECT_EQ(dir.read("REPORT.TXT.save"), "an older rescue");
    EXPECT_EQ(dir.read("victim"), "precious");
    EXPECT_EQ(dir.read("REPORT.TXT.save2"), "new first\r\nsecond\r\n");
    EXPECT_FALSE(home.exists("REPORT.TXT.save"));
  }
}

TEST(FaultsHangUp, HomeDirectoryWhenTheFilesDirectoryIsNotWritable) {
  const Wrapper asUser = unprivileged();
  if (!asUser.missing.empty()) GTEST_SKIP() << asUser.missing;
  for (int signo : {SIGTERM, SIGSEGV}) {
    SCOPED_TRACE(strsignal(signo));
    TempDir dir;
    TempDir home;
    dir.write("REPORT.TXT", original);
    ASSERT_EQ(chmod(dir.path("REPORT.TXT").c_str(), 0644), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    ASSERT_TRUE(giveToUnprivilegedUser(home.path()));
    PtySession s(
        editorOptions(dir, {.args = {"report.txt"}, .env = {{"HOME", home.path()}}, .wrapper = asUser.words}));
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    s.type("new ");
    ASSERT_TRUE(s.waitForText("new first"));
    s.kill(signo);
    expectEndBy(s, signo, dir);
    EXPECT_FALSE(dir.exists("REPORT.TXT.save"));
    EXPECT_EQ(home.read("REPORT.TXT.save"), "new first\r\nsecond\r\n");
    EXPECT_EQ(modeOf(home.path("REPORT.TXT.save")), 0600u);
  }
}

// Reads from the terminal's master side until `text` came or the time ran out.
bool readUntil(int master, const std::string& text, std::string& seen) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// The terminal itself goes away (its master side closed), as when a window
// or a connection is closed: the same as a hang-up.
// Waits at most 10 s for the child to end; kills it after that.
bool ended(pid_t pid) {
  for (int tries = 0; tries < 1000; ++tries) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(Milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

// While editing, and while the editor waits for a printer (a FIFO) that
// takes nothing of a long text saved to PRN.
TEST(FaultsHangUp, ClosedTerminalKeepsTheText) {
  for (bool printing : {false, true}) {
    SCOPED_TRACE(printing ? "printing" : "editing");
    TempDir dir;
    std::string text = original;
    while (printing && text.size() < (1u << 20)) text += "a line that fills the printer\r\n";
    dir.write("REPORT.TXT", text);
    std::string fifo = dir.path("printer.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int printer = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::string program = programPath("vorned-nowait");
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(dir.path().c_str()) == 0) {
        setenv("TERM", "xterm", 1);
        setenv("VORN_PRINTER", fifo.c_str(), 1);
        execl(program.c_str(), program.c_str(), "report.txt", static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    std::string seen;
    EXPECT_TRUE(readUntil(master, "VORN Editor", seen));
    // Ctrl-G after the text: once its prompt shows, the typing before it is
    // in the text (how the typing itself is drawn is the painter's choice).
    ASSERT_EQ(write(master, "new \x07", 5), 5);
    EXPECT_TRUE(readUntil(master, "Line number:", seen));
    if (printing) {
      ASSERT_EQ(write(master, "1\r", 2), 2);  // the prompt answered: back in the text
      ASSERT_EQ(write(master, keys::f10.data(), keys::f10.size()), static_cast<ssize_t>(keys::f10.size()));
      EXPECT_TRUE(readUntil(master, "Filename:", seen));
      ASSERT_EQ(write(master, "PRN\r", 4), 4);
      pollfd written{printer, POLLIN, 0};
      EXPECT_EQ(poll(&written, 1, 10000), 1);
      std::this_thread::sleep_for(Milliseconds(200));
    }
    close(master);
    ASSERT_TRUE(ended(pid));
    EXPECT_EQ(dir.read("REPORT.TXT.save"), "new " + text);
    EXPECT_EQ(modeOf(dir.path("REPORT.TXT.save")), 0600u);
    EXPECT_EQ(dir.read("REPORT.TXT"), text);
    close(printer);
  }
}

}  // namespace
}  // namespace vorn::test::e2e
