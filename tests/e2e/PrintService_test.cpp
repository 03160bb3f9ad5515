// Both programs printing through a print server of the test's own: the bytes
// that reach the printer, the job's title, the queue the settings choose,
// refusals, a stalled server and a break.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"
#include "tests/e2e/harness/CleanEnd.h"
#include "tests/e2e/harness/PrintServer.h"

namespace vorn::test::e2e {
namespace {

using namespace std::chrono_literals;
using Env = std::vector<std::pair<std::string, std::string>>;

// IPP job states.
constexpr int jobHeld = 4;
constexpr int jobPending = 3;
constexpr int jobCanceled = 7;
constexpr int jobCompleted = 9;

class PrintServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = PrintServer::unavailable(); !why.empty()) GTEST_SKIP() << why;
    server = std::make_unique<PrintServer>();
    server->addQueue("office");
    ::mkdir(dir.path("etc").c_str(), 0755);
  }

  // The test's server, and no settings of this machine or its user: HOME and
  // the client's configuration directory are the test's own.
  Env serviceEnv(Env more = {}) const {
    Env env = {{"CUPS_SERVER", server->address()}, {"HOME", dir.path()}, {"CUPS_SERVERROOT", dir.path("etc")}};
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }
  // What selects a printer is removed unless `env` sets it.
  static std::vector<std::string> unsetUnless(const Env& env) {
    std::vector<std::string> unset;
    for (std::string name : {"VORN_PRINTER", "PRINTER", "LPDEST", "CUPS_SERVER"}) {
      bool given = false;
      for (const auto& [key, value] : env) given = given || key == name;
      if (!given) unset.push_back(name);
    }
    return unset;
  }
  std::unique_ptr<PtySession> start(std::string_view program, const std::string& file, const Env& env) const {
    return std::make_unique<PtySession>(LaunchOptions{.program = programPath(program),
                                                      .args = {file},
                                                      .env = env,
                                                      .unsetEnv = unsetUnless(env),
                                                      .workingDirectory = dir.path()});
  }
  std::unique_ptr<PtySession> print(const std::string& file, const Env& env) const {
    return start("vornprint", file, env);
  }
  // The editor on REPORT.TXT, its printer the queue office.
  std::unique_ptr<PtySession> edit(std::string_view text) const {
    dir.write("REPORT.TXT", text);
    auto s = start("vorned-nowait", "report.txt", serviceEnv({{"PRINTER", "office"}}));
    EXPECT_TRUE(s->waitForText("VORN Editor"));
    return s;
  }
  // The refusal report from row 3 on, its rows joined by blanks.
  static std::string report(const PtySession& s) {
    std::string text;
    for (int row = 3; row < 24 && !s.row(row).empty(); ++row) text += (text.empty() ? "" : " ") + s.row(row);
    return text;
  }
  // A printout through the server may take longer than a screen change.
  static void expectEnd(PtySession& s) { expectCleanEnd(s, 20s); }

  TempDir dir;
  std::unique_ptr<PrintServer> server;
};

TEST_F(PrintServiceTest, ThePrinterGetsTheBytesAPrinterFileGetsInAJobTitledWithTheName) {
  // Every carriage control, a form feed and an escape in the text, and a
  // line far longer than the reading block.
  dir.write("report.lst", "1TITLE\n0double\n+over\n plain\n\nXletter\n1\n0\n \f form feed\n"
                          " \x1b" "E escape\n " + std::string(200000, 'w') + "\n last line without an end");
  auto toFile = print("report.lst", {{"VORN_PRINTER", dir.path("out.prn")}});
  expectEnd(*toFile);
  auto toService = print("report.lst", serviceEnv({{"PRINTER", "office"}}));
  ASSERT_TRUE(toService->waitForRow(1, "Printing REPORT.LST . . ."));
  expectEnd(*toService);
  EXPECT_EQ(toService->screen().find("did not accept"), std::string::npos) << toService->screen();
  std::string expected = dir.read("out.prn");
  ASSERT_GT(expected.size(), 200000u);
  std::string printed = server->printed("office");
  EXPECT_EQ(printed.size(), expected.size());
  EXPECT_TRUE(printed == expected) << "the printer got other bytes than the file";
  std::vector<PrintServer::Job> jobs = server->jobs("office");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "REPORT.LST");
}

// The queue is found as the system's print commands find it.
TEST_F(PrintServiceTest, TheSettingsChooseTheQueue) {
  server->addQueue("second");
  server->setDefault("office");
  dir.write("a.lst", " A\n");
  ::mkdir(dir.path(".cups").c_str(), 0755);
  struct Case {
    const char* what;
    Env env;
    std::string lpoptions;
    std::string queue;
  };
  for (const Case& c : {Case{"the server's default", {}, "", "office"},
                        Case{"PRINTER", {{"PRINTER", "second"}}, "", "second"},
                        Case{"LPDEST before PRINTER", {{"LPDEST", "second"}, {"PRINTER", "office"}}, "", "second"},
                        Case{"the user's lpoptions", {}, "Default second\n", "second"},
                        Case{"PRINTER before lpoptions", {{"PRINTER", "office"}}, "Default second\n", "office"}}) {
    SCOPED_TRACE(c.what);
    dir.write(".cups/lpoptions", c.lpoptions);
    std::size_t before = server->jobs(c.queue).size();
    auto s = print("a.lst", serviceEnv(c.env));
    expectEnd(*s);
    EXPECT_EQ(s->screen().find("did not accept"), std::string::npos) << s->screen();
    EXPECT_EQ(server->jobs(c.queue).size(), before + 1);
    EXPECT_EQ(server->printed(c.queue, before + 1), "A\r\r\n");
  }
}

// A paused printer keeps the job for later: the printout went out.
TEST_F(PrintServiceTest, AJobKeptByAPausedPrinterIsNoFailure) {
  server->pauseQueue("office");
  dir.write("a.lst", " A\n");
  auto s = print("a.lst", serviceEnv({{"PRINTER", "office"}}));
  expectEnd(*s);
  EXPECT_EQ(s->row(3), "");
  std::vector<PrintServer::Job> jobs = server->jobs("office");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].state == jobPending || jobs[0].state == jobHeld) << jobs[0].state;
}

// The report gives the server's reason, its lines broken between words.
TEST_F(PrintServiceTest, RefusalsAreReportedWithTheServersReason) {
  server->addQueue("closed");
  server->rejectJobs("closed", "out of paper");
  dir.write("a.lst", " A\n");
  struct Case {
    const char* what;
    std::string printer;
    std::vector<std::string> rows;  // from row 3 on
  };
  std::string report = "The printer did not accept the output: ";
  for (const Case& c : {
           Case{"a queue that rejects jobs",
                "closed",
                {report + "Destination \"closed\" is not accepting", "jobs."}},
           Case{"a queue that does not exist",
                "nosuch",
                {report + "PRINTER environment variable names", "default destination that does not exist."}},
       }) {
    SCOPED_TRACE(c.what);
    auto s = print("a.lst", serviceEnv({{"PRINTER", c.printer}}));
    expectEnd(*s);
    EXPECT_EQ(s->row(1), "Printing A.LST . . .");
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(s->row(3 + int(i)), c.rows[i]) << s->screen();
  }
  EXPECT_TRUE(server->jobs("closed").empty());
  // A server that has gone away.
  std::string address = server->address();
  server->stop();
  auto s = print("a.lst", serviceEnv({{"PRINTER", "office"}}));
  expectEnd(*s);
  EXPECT_EQ(PrintServiceTest::report(*s), report + "the print server " + address + " does not answer.");
}

// A server that takes the connection and then nothing more.
TEST_F(PrintServiceTest, AStalledServerIsReported) {
  dir.write("a.lst", " A\n");
  std::string address = server->address();
  server->freeze();
  auto s = print("a.lst", serviceEnv({{"PRINTER", "office"}}));
  ASSERT_TRUE(s->waitForRow(1, "Printing A.LST . . .")) << "the screen shows the printout while it waits";
  EXPECT_TRUE(s->waitForText("answering.", 30s));
  EXPECT_EQ(report(*s), "The printer did not accept the output: the print server " + address +
                           " stopped answering.");
  expectEnd(*s);
  server->thaw();
}

// A break in the middle of a printout, while the server holds up the upload:
// the program ends at once, the job is cancelled and its printer never gets
// the printout.
TEST_F(PrintServiceTest, ABreakCancelsThePrintout) {
  std::string line = " " + std::string(99, 'x') + "\n";
  std::string listing;
  while (listing.size() < (48u << 20)) listing += line;
  dir.write("big.lst", listing);
  auto s = print("big.lst", serviceEnv({{"PRINTER", "office"}}));
  ASSERT_TRUE(server->waitForJob("office", 20s)) << s->screen();
  server->freeze();
  std::this_thread::sleep_for(300ms);  // the upload stalls
  s->type(keys::ctrl('c'));
  EXPECT_TRUE(s->waitForText("Program interrupted", 3s)) << s->screen();
  server->thaw();
  expectEnd(*s);
  std::vector<PrintServer::Job> jobs = server->jobs("office");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, jobCanceled);
  EXPECT_LT(server->bytesPrinted("office"), listing.size());
}

// The editor saving to the printer: a refused save is reported in the Save
// Error window, and a later save prints as if nothing had happened.
TEST_F(PrintServiceTest, TheEditorsSaveToThePrinterAfterARefusal) {
  server->rejectJobs("office", "out of paper");
  auto s = edit("first\r\nsecond\r\n");
  s->type("kept ");
  ASSERT_TRUE(saveWith(*s, "prn" + keys::enter));
  ASSERT_TRUE(s->waitForText("Save Error")) << s->screen();
  EXPECT_TRUE(s->waitForText("Destination \"office\" is not accepting jobs."));
  server->acceptJobs("office");
  s->type(" ");
  ASSERT_TRUE(waitUntilGone(*s, "Save Error"));
  ASSERT_TRUE(saveWith(*s, "LPT1" + keys::enter));
  ASSERT_TRUE(s->waitForExit(20s)) << s->screen();
  EXPECT_EQ(server->printed("office"), "kept first\r\nsecond\r\n");
  std::vector<PrintServer::Job> jobs = server->jobs("office");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "REPORT.TXT");
  EXPECT_EQ(jobs[0].state, jobCompleted);
  EXPECT_EQ(dir.read("REPORT.TXT"), "first\r\nsecond\r\n");
}

TEST_F(PrintServiceTest, TheEditorReportsAServerThatIsNotThere) {
  std::string address = server->address();
  server->stop();
  auto s = edit("first\r\n");
  ASSERT_TRUE(saveWith(*s, "prn" + keys::enter));
  ASSERT_TRUE(s->waitForText("Save Error")) << s->screen();
  EXPECT_TRUE(s->waitForText("the print server " + address + " does not answer")) << s->screen();
  s->type(" ");
  ASSERT_TRUE(waitUntilGone(*s, "Save Error"));
  ASSERT_TRUE(saveWith(*s, "copy.txt" + keys::enter));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(dir.read("copy.txt"), "first\r\n");
}

}  // namespace
}  // namespace vorn::test::e2e
