// A printer that stops taking output in the middle of a long printout: the
// print program reports it and ends by itself, the terminal given back. A
// printer that takes nothing, or takes it slowly, holds neither program
// against a break, a hang-up or a termination.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"
#include "tests/e2e/harness/CleanEnd.h"
#include "tests/e2e/harness/PrintServer.h"
#include "tests/e2e/harness/PtySession.h"
#include "tests/e2e/harness/Wrappers.h"
#include "tests/support/TempDir.h"

namespace vorn::test::e2e {
namespace {

TEST(FaultsPrinter, APrintServerGoneInTheMiddleOfAPrintoutIsReported) {
  if (std::string why = PrintServer::unavailable(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  PrintServer server;
  server.addQueue("office");
  // Far more than the connection holds, so that the writes meet a closed one.
  std::string listing;
  while (listing.size() < (64u << 20)) listing += " a printed line of the listing\n";
  dir.write("big.lst", listing);
  LaunchOptions options;
  options.program = programPath("vornprint");
  options.args = {"big.lst"};
  options.env = {{"CUPS_SERVER", server.address()}, {"PRINTER", "office"}, {"HOME", dir.path()}};
  options.unsetEnv = {"VORN_PRINTER", "LPDEST"};
  options.workingDirectory = dir.path();
  PtySession s(options);
  ASSERT_TRUE(server.waitForJob("office", Milliseconds(20000)));
  server.stop();
  EXPECT_TRUE(s.waitForText("The printer did not accept the output", Milliseconds(30000)))
      << s.screen();
  expectCleanEnd(s);
}

// Printer files that cannot be written: a directory, and (for the
// unprivileged user, whom permission bits stop as they do not stop root) a
// read-only file.
TEST(FaultsPrinter, APrinterFileThatCannotBeWrittenIsReported) {
  const Wrapper asUser = unprivileged();
  if (!asUser.missing.empty()) GTEST_SKIP() << "the read-only file's case: " << asUser.missing;
  TempDir dir;
  dir.write("a.lst", " A\n");
  ASSERT_EQ(mkdir(dir.path("folder").c_str(), 0755), 0);
  dir.write("root.prn", "");
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir.path("a.lst").c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir.path("root.prn").c_str(), 0444), 0);
  struct Case {
    const char* what;
    std::string printer;
    bool unprivileged;
  };
  for (const Case& c : {Case{"a directory", dir.path("folder"), false},
                        Case{"a read-only file", dir.path("root.prn"), true}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> command = c.unprivileged ? asUser.words : std::vector<std::string>{};
    command.push_back(programPath("vornprint"));
    LaunchOptions options;
    options.program = command.front();
    options.args.assign(command.begin() + 1, command.end());
    options.args.push_back("a.lst");
    options.env = {{"VORN_PRINTER", c.printer}};
    options.workingDirectory = dir.path();
    PtySession s(options);
    EXPECT_TRUE(s.waitForText("The printer did not accept the output")) << s.screen();
    ASSERT_TRUE(s.waitForExit());
    EXPECT_TRUE(s.exitStatus()->exited);
    EXPECT_TRUE(s.modesRestored());
    EXPECT_EQ(dir.read("root.prn"), "");
  }
}

// A FIFO as the printer or serial port, with a reader that takes `bytesPerTick` every 100 ms
// (0: never reads) while it lives.
class StalledDevice {
 public:
  StalledDevice(const TempDir& dir, std::size_t bytesPerTick) : path_(dir.path("printer.fifo")) {
    if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (bytesPerTick > 0) reader_ = std::thread([this, bytesPerTick] { readSlowly(bytesPerTick); });
  }
  ~StalledDevice() {
    done_ = true;
    if (reader_.joinable()) reader_.join();
    close(fd_);
  }
  const std::string& path() const { return path_; }
  // Output has come: the program is writing to the printer.
  bool written() {
    pollfd p{fd_, POLLIN, 0};
    for (int tries = 0; tries < 1000 && !done_; ++tries) {
      if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) return true;
    }
    return false;
  }

 private:
  void readSlowly(std::size_t bytesPerTick) {
    std::string buffer(bytesPerTick, '\0');
    while (!done_) {
      if (read(fd_, buffer.data(), buffer.size()) < 0 && errno != EAGAIN) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  std::string path_;
  int fd_ = -1;
  std::atomic<bool> done_{false};
  std::thread reader_;
};

std::string listing(std::size_t size) {
  std::string text;
  while (text.size() < size) text += " a printed line of the listing\n";
  return text;
}

// How a stopped printout is meant to end: by itself after the break
// message, or by the signal.
struct Interruption {
  const char* what;
  std::size_t bytesPerTick;  // of the printer
  int signo;                 // 0: Ctrl-C typed
};

TEST(FaultsPrinter, AStalledOrSlowPrinterStopsAtOnce) {
  const Interruption cases[] = {
      {"Ctrl-C, printer takes nothing", 0, 0},  {"SIGINT, printer takes nothing", 0, SIGINT},
      {"SIGTERM, printer takes nothing", 0, SIGTERM}, {"SIGHUP, printer takes nothing", 0, SIGHUP},
      {"Ctrl-C, printer takes 20 KB/s", 2048, 0}, {"SIGTERM, printer takes 20 KB/s", 2048, SIGTERM},
  };
  for (const Interruption& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("big.lst", listing(4u << 20));
    StalledDevice printer(dir, c.bytesPerTick);
    LaunchOptions options;
    options.program = programPath("vornprint");
    options.args = {"big.lst"};
    options.env = {{"VORN_PRINTER", printer.path()}};
    options.workingDirectory = dir.path();
    PtySession s(options);
    ASSERT_TRUE(s.waitForText("Printing BIG.LST"));
    ASSERT_TRUE(printer.written());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (c.signo == 0) {
      s.type(keys::ctrl('c'));
    } else {
      s.kill(c.signo);
    }
    // Far less than a printer at that speed takes for the program's buffer.
    ASSERT_TRUE(s.waitForExit(Milliseconds(3000)));
    if (c.signo == 0 || c.signo == SIGINT) {
      EXPECT_TRUE(s.exitStatus()->exited);
      EXPECT_NE(s.screen().find("Program interrupted"), std::string::npos) << s.screen();
    } else {
      EXPECT_EQ(s.exitStatus()->signal, c.signo);
    }
    EXPECT_TRUE(s.modesRestored());
    EXPECT_TRUE(s.cursorVisible());
  }
}

// The editor saving to PRN or COM1, the device taking nothing: a hang-up, a
// termination or the break key ends the wait and keeps the text.
TEST(FaultsPrinter, TheEditorWaitingForAStalledDeviceKeepsTheText) {
  struct Device {
    const char* name;
    const char* variable;
  };
  for (Device device : {Device{"PRN", "VORN_PRINTER"}, Device{"COM1", "VORN_COM1"}}) {
    for (int signo : {SIGHUP, SIGTERM, 0}) {  // 0: Ctrl-C
      SCOPED_TRACE(std::string(device.name) + ", " + (signo ? strsignal(signo) : "Ctrl-C"));
      TempDir dir;
      std::string text = listing(1u << 20);
      dir.write("REPORT.TXT", text);
      StalledDevice printer(dir, 0);
      PtySession s(editorOptions(dir, {.args = {"report.txt"}, .env = {{device.variable, printer.path()}}}));
      ASSERT_TRUE(s.waitForText("VORN Editor"));
      s.type("x");
      ASSERT_TRUE(s.waitForText("x a printed line"));
      ASSERT_TRUE(saveWith(s, device.name + keys::enter));
      ASSERT_TRUE(printer.written());
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (signo)
        s.kill(signo);
      else
        s.type(keys::ctrl('c'));
      ASSERT_TRUE(s.waitForExit(Milliseconds(3000)));
      if (signo) {
        EXPECT_EQ(s.exitStatus()->signal, signo);
      }
      EXPECT_TRUE(s.modesRestored());
      EXPECT_EQ(dir.read("REPORT.TXT"), text);
      std::string kept = dir.read("REPORT.TXT.save");
      // In the text's own line ends, whatever the device was to get.
      EXPECT_TRUE(kept.starts_with("x a printed line of the listing\n a")) << kept.substr(0, 40);
    }
  }
}

}  // namespace
}  // namespace vorn::test::e2e
