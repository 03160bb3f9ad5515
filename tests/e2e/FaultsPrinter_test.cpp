// A printer that stops taking output in the middle of a long printout: the
// print program reports it and ends by itself, the terminal given back.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/harness/CleanEnd.h"
#include "tests/e2e/harness/PrintServer.h"
#include "tests/e2e/harness/PtySession.h"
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

// Printer files that cannot be written: a directory, and (for a user other
// than root, whom permission bits do not stop) a file only root may write.
TEST(FaultsPrinter, APrinterFileThatCannotBeWrittenIsReported) {
  TempDir dir;
  dir.write("a.lst", " A\n");
  ASSERT_EQ(mkdir(dir.path("folder").c_str(), 0755), 0);
  dir.write("root.prn", "");
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir.path("a.lst").c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir.path("root.prn").c_str(), 0644), 0);
  struct Case {
    const char* what;
    std::string printer;
    bool unprivileged;
  };
  for (const Case& c : {Case{"a directory", dir.path("folder"), false},
                        Case{"a read-only file", dir.path("root.prn"), true}}) {
    SCOPED_TRACE(c.what);
    if (c.unprivileged && geteuid() != 0) {
      std::cerr << "skipped (needs root to run as user 65534): " << c.what << "\n";
      continue;
    }
    LaunchOptions options;
    options.program = programPath("vornprint");
    options.args = {"a.lst"};
    if (c.unprivileged) {
      options.program = "/usr/bin/setpriv";
      options.args = {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                      programPath("vornprint"), "a.lst"};
    }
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

}  // namespace
}  // namespace vorn::test::e2e
