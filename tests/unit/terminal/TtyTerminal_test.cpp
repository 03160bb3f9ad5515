#include "runtime/terminal/TtyTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

namespace vorn {
namespace {

// A pseudo-terminal that a child process takes as its controlling
// terminal; the test plays the terminal on the master side.
class PtyTest : public testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slaveName_ = ptsname(master_);
    winsize size{25, 80, 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
    ASSERT_EQ(pipe(report_), 0);
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
    close(report_[0]);
  }

  // Runs `body` in a child whose controlling terminal is the pty; what the
  // body writes to `out` comes back from childReport().
  template <typename Body>
  void startChild(Body body, TtyOptions options = {}) {
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      alarm(10);  // never hang the test run
      setsid();
      int slave = open(slaveName_.c_str(), O_RDWR);
      if (slave < 0) _exit(3);
      close(master_);
      close(report_[0]);
      setenv("TERM", "xterm-256color", 1);
      auto terminal = TtyTerminal::open(options);
      if (!terminal) _exit(2);
      std::string out;
      body(*terminal, out);
      terminal.reset();
      [[maybe_unused]] auto n = write(report_[1], out.data(), out.size());
      _exit(0);
    }
    close(report_[1]);
  }

  // Reads the pty's output until it contains `text` (or a time-out).
  bool readUntil(const std::string& text) {
    for (int i = 0; i < 100 && output_.find(text) == std::string::npos; ++i) {
      pollfd in{master_, POLLIN, 0};
      if (poll(&in, 1, 50) <= 0) continue;
      char buffer[4096];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    return output_.find(text) != std::string::npos;
  }

  void type(std::string_view bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  std::string childReport() {
    int status = 0;
    while (true) {
      readUntil("\x01never");  // keep the pty drained while the child ends
      if (waitpid(child_, &status, WNOHANG) == child_) break;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    std::string report;
    char buffer[256];
    ssize_t n;
    while ((n = read(report_[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
    return report;
  }

  termios modes() {
    termios mode{};
    tcgetattr(master_, &mode);
    return mode;
  }

  int master_ = -1;
  std::string slaveName_;
  int report_[2] = {-1, -1};
  pid_t child_ = -1;
  std::string output_;
};

std::string describe(const KeyEvent& e) {
  switch (e.kind) {
    case KeyEvent::Kind::character: return "c" + std::to_string(e.ch) + " ";
    case KeyEvent::Kind::extended: return "x" + std::to_string(e.scan) + " ";
    case KeyEvent::Kind::signal: return "signal" + std::to_string(e.signo) + " ";
    case KeyEvent::Kind::inputClosed: return "closed ";
    default: return "other ";
  }
}

TEST_F(PtyTest, RawKeysAPictureAndTheTerminalGivenBack) {
  startChild([](TtyTerminal& terminal, std::string& out) {
    CellGrid cells{};
    cells[0][0] = Cell{'H', 15};
    cells[0][1] = Cell{'i', 15};
    terminal.present(cells, {0, 2}, true);
    while (auto key = terminal.readKey(5000)) {
      out += describe(*key);
      if (key->kind == KeyEvent::Kind::inputClosed || key->ch == 'q') break;
    }
  });
  ASSERT_TRUE(readUntil("Hi"));
  EXPECT_NE(output_.find("\x1b[?7l"), std::string::npos);     // auto-margin off
  EXPECT_NE(output_.find("\x1b[?2004h"), std::string::npos);  // bracketed paste on
  termios raw = modes();
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
  EXPECT_FALSE(raw.c_oflag & OPOST);
  type("\x03\x13\x11\r\x1b");
  usleep(150'000);  // longer than the Esc wait: a bare Esc
  type("\x1b[A");
  type("q");
  EXPECT_EQ(childReport(), "c3 c19 c17 c13 c27 x72 c113 ");
  EXPECT_NE(output_.find("\x1b[?2004l"), std::string::npos);  // bracketed paste off again
  EXPECT_NE(output_.find("\x1b[?7h"), std::string::npos);     // auto-margin on again
  termios restored = modes();
  EXPECT_TRUE(restored.c_lflag & ICANON);
  EXPECT_TRUE(restored.c_lflag & ECHO);
  EXPECT_TRUE(restored.c_lflag & ISIG);
}

// The start of a sequence read together with a key, and its rest coming
// while that key is handled for longer than the Esc wait: still one key.
TEST_F(PtyTest, TheRestOfASequenceThatCameMeanwhileCompletesIt) {
  int held[2], rest[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(rest), 0);
  startChild([&](TtyTerminal& terminal, std::string& out) {
    auto first = terminal.readKey(5000);
    out += first ? describe(*first) : "timeout ";
    char sign = 0;
    if (write(held[1], "h", 1) != 1 || read(rest[0], &sign, 1) != 1) return;
    usleep(100'000);  // handling the first key takes longer than the Esc wait
    while (auto key = terminal.readKey(5000)) {
      out += describe(*key);
      if (key->kind == KeyEvent::Kind::inputClosed || key->ch == 'q') break;
    }
  });
  ASSERT_TRUE(readUntil("\x1b[2J"));
  type("a\x1b[");
  char sign = 0;
  ASSERT_EQ(read(held[0], &sign, 1), 1);  // the child holds the start
  type("Aq");
  ASSERT_EQ(write(rest[1], "r", 1), 1);
  EXPECT_EQ(childReport(), "c97 x72 c113 ");
  for (int fd : {held[0], held[1], rest[0], rest[1]}) close(fd);
}

TEST_F(PtyTest, SignalsAndHangUpComeAsEvents) {
  startChild([](TtyTerminal& terminal, std::string& out) {
    for (int i = 0; i < 4; ++i) {
      auto key = terminal.readKey(5000);
      out += key ? describe(*key) : "timeout ";
      if (key && key->kind == KeyEvent::Kind::inputClosed) break;
    }
  });
  ASSERT_TRUE(readUntil("\x1b[2J"));
  kill(child_, SIGTERM);
  usleep(100'000);
  close(master_);  // the terminal hangs up
  master_ = -1;
  int status = 0;
  waitpid(child_, &status, 0);
  std::string report;
  char buffer[256];
  ssize_t n;
  while ((n = read(report_[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
  // The hang-up also sends SIGHUP to the session; the last word is the end.
  EXPECT_TRUE(report == "signal15 closed " || report == "signal15 signal1 closed ") << report;
}

// Synchronized output: the first frame goes out at once, and once the terminal
// says it can hold a picture, frames are wrapped in synchronized updates.
TEST_F(PtyTest, SynchronizedOutputOnceTheTerminalSaysSo) {
  startChild(
      [](TtyTerminal& terminal, std::string& out) {
        CellGrid cells{};
        cells[0][0].ch = 'A';
        terminal.present(cells, {0, 1}, true);
        auto key = terminal.readKey(5000);
        out += key ? describe(*key) : "timeout ";
        cells[0][1].ch = 'B';
        terminal.present(cells, {0, 2}, true);
        key = terminal.readKey(5000);
        out += key ? describe(*key) : "timeout ";
      },
      TtyOptions{true});
  ASSERT_TRUE(readUntil("A"));
  std::size_t query = output_.find("\x1b[?2026$p\x1b[c");
  ASSERT_NE(query, std::string::npos);
  EXPECT_EQ(output_.find("\x1b[?2026h"), std::string::npos);
  type("\x1b[?2026;2$y\x1b[?62;22ck");
  ASSERT_TRUE(readUntil("B"));
  std::size_t begin = output_.find("\x1b[?2026h");
  ASSERT_NE(begin, std::string::npos);
  EXPECT_LT(begin, output_.find('B'));
  type("q");
  EXPECT_EQ(childReport(), "c107 c113 ");  // the answers were no keys
  EXPECT_LT(output_.find('B'), output_.find("\x1b[?2026l", begin));
}

// While the answers to the questions are due, an answer split by a slow link
// is no keys, and an Esc typed before a key is still the Esc key.
TEST_F(PtyTest, ASlowAnswerIsNoKeysAndAnEscBeforeAKeyIsStillEsc) {
  startChild(
      [](TtyTerminal& terminal, std::string& out) {
        while (auto key = terminal.readKey(5000)) {
          out += describe(*key);
          if (key->kind == KeyEvent::Kind::inputClosed || key->ch == 'q') break;
        }
      },
      TtyOptions{true});
  ASSERT_TRUE(readUntil("\x1b[c"));
  type("a\x1b[?2026;2");
  usleep(150'000);  // the link's delay: longer than the bare-Esc wait
  type("$yb\x1b");
  usleep(150'000);
  type("q");
  EXPECT_EQ(childReport(), "c97 c98 c27 c113 ");
}

// A terminal that reads nothing more: its output fills up, and the restore
// at the end waits for it the promised second, not longer (three is the
// bound that says so on a loaded machine).
TEST_F(PtyTest, ATerminalThatDoesNotReadHoldsTheEndForASecondAtMost) {
  startChild([](TtyTerminal&, std::string&) {
    // Until not even one byte more goes in (a full terminal takes a short
    // write where a long one waits).
    int tty = open("/dev/tty", O_WRONLY | O_NONBLOCK);
    const std::string fill(4096, 'x');
    for (std::size_t size = fill.size(); size > 0; size /= 2) {
      while (write(tty, fill.data(), size) > 0) {
      }
    }
    close(tty);
  });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int status = 0;
  pid_t ended = 0;
  while (ended == 0 && std::chrono::steady_clock::now() < deadline) {
    ended = waitpid(child_, &status, WNOHANG);
    usleep(10'000);
  }
  if (ended == 0) {
    kill(child_, SIGKILL);
    waitpid(child_, &status, 0);
  }
  EXPECT_EQ(ended, child_) << "the end waited more than 3 s for a terminal that does not read";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  EXPECT_TRUE(modes().c_lflag & ICANON);  // given back all the same
}

TEST_F(PtyTest, NoQueryWithoutSynchronizedOutput) {
  startChild([](TtyTerminal& terminal, std::string&) { terminal.present(CellGrid{}, {0, 0}, true); });
  childReport();
  EXPECT_NE(output_.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(output_.find("\x1b[?2026$p"), std::string::npos);
  EXPECT_EQ(output_.find("\x1b[c"), std::string::npos);
}

}  // namespace
}  // namespace vorn
