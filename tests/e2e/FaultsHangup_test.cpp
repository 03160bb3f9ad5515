// A hang-up or termination of the editor with a text it has not saved: the
// text is kept, exactly as a save would have written it, in a new file only
// its owner can read; the file itself and the terminal are as they were.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"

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
void expectEndBy(PtySession& s, int signo, const TempDir& dir) {
  ASSERT_TRUE(s.waitForExit());
  EXPECT_FALSE(s.exitStatus()->exited);
  EXPECT_EQ(s.exitStatus()->signal, signo);
  EXPECT_TRUE(s.modesRestored());
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(dir.read("REPORT.TXT"), original);
}

// Keys, then what the screen shows once the editor has taken them all: the
// next keys or the signal must not overtake them.
struct Step {
  std::string keys;
  std::string shown;
};

struct Interruption {
  const char* what;
  std::vector<Step> steps;
  int signo;
  std::string kept;  // empty: nothing is kept
};

TEST(FaultsHangUp, ChangedTextIsKeptWhereverTheSignalFindsIt) {
  const std::string typedText = "new first\r\nsecond\r\n";
  const Step typed{"new ", "new first"};
  const Step warning{"\x1b", "WARNING"};
  const Interruption cases[] = {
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

TEST(FaultsHangUp, TakenNamesAndLinksAreNeverOverwritten) {
  TempDir dir;
  dir.write("REPORT.TXT", original);
  dir.write("victim", "precious");
  dir.write("REPORT.TXT.save", "an older rescue");
  ASSERT_EQ(symlink(dir.path("victim").c_str(), dir.path("REPORT.TXT.save1").c_str()), 0);
  PtySession s(editorOptions(dir, {.args = {"report.txt"}}));
  ASSERT_TRUE(s.waitForText("VORN Editor"));
  s.type("new ");
  ASSERT_TRUE(s.waitForText("new first"));
  s.kill(SIGHUP);
  expectEndBy(s, SIGHUP, dir);
  EXPECT_EQ(dir.read("REPORT.TXT.save"), "an older rescue");
  EXPECT_EQ(dir.read("victim"), "precious");
  EXPECT_EQ(dir.read("REPORT.TXT.save2"), "new first\r\nsecond\r\n");
}

TEST(FaultsHangUp, HomeDirectoryWhenTheFilesDirectoryIsNotWritable) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to start the editor as user 65534";
  TempDir dir;
  TempDir home;
  dir.write("REPORT.TXT", original);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir.path("REPORT.TXT").c_str(), 0644), 0);
  ASSERT_EQ(chown(home.path().c_str(), 65534, 65534), 0);
  PtySession s(editorOptions(dir, {.args = {"report.txt"},
                                   .env = {{"HOME", home.path()}},
                                   .wrapper = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                               "--clear-groups", "--"}}));
  ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
  s.type("new ");
  ASSERT_TRUE(s.waitForText("new first"));
  s.kill(SIGTERM);
  expectEndBy(s, SIGTERM, dir);
  EXPECT_FALSE(dir.exists("REPORT.TXT.save"));
  EXPECT_EQ(home.read("REPORT.TXT.save"), "new first\r\nsecond\r\n");
  EXPECT_EQ(modeOf(home.path("REPORT.TXT.save")), 0600u);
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
TEST(FaultsHangUp, ClosedTerminalKeepsTheText) {
  TempDir dir;
  dir.write("REPORT.TXT", original);
  std::string program = programPath("vorned-nowait");
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(dir.path().c_str()) == 0) {
      setenv("TERM", "xterm", 1);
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
  close(master);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(dir.read("REPORT.TXT.save"), "new first\r\nsecond\r\n");
  EXPECT_EQ(modeOf(dir.path("REPORT.TXT.save")), 0600u);
  EXPECT_EQ(dir.read("REPORT.TXT"), original);
}

}  // namespace
}  // namespace vorn::test::e2e
