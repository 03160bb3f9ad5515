// A printer that stops taking output in the middle of a long printout: the
// print program reports it and ends by itself, the terminal given back.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/harness/PtySession.h"
#include "tests/e2e/harness/TempDir.h"

namespace vorn::e2e {
namespace {

TEST(FaultsPrinter, ASpoolerGoneInTheMiddleOfAPrintoutIsReported) {
  TempDir dir;
  // Far more than a pipe holds, so that the writes meet a closed pipe.
  std::string listing;
  while (listing.size() < (8u << 20)) listing += " a printed line of the listing\n";
  dir.write("big.lst", listing);
  ASSERT_EQ(mkdir(dir.path("bin").c_str(), 0755), 0);
  // Takes a little and then goes away, as a spooler that fails would.
  dir.write("bin/lp", "#!/bin/sh\nhead -c 1000 >/dev/null\nexit 1\n");
  ASSERT_EQ(chmod(dir.path("bin/lp").c_str(), 0755), 0);
  LaunchOptions options;
  options.program = programPath("vornprint");
  options.args = {"big.lst"};
  options.env = {{"PATH", dir.path("bin") + ":/usr/bin:/bin"}};
  options.unsetEnv = {"VORN_PRINTER"};
  options.workingDirectory = dir.path();
  PtySession s(options);
  EXPECT_TRUE(s.waitForText("The printer did not accept the output", Milliseconds(30000)))
      << s.screen();
  ASSERT_TRUE(s.waitForExit());
  EXPECT_TRUE(s.exitStatus()->exited) << "signal " << s.exitStatus()->signal;
  EXPECT_TRUE(s.modesRestored());
  EXPECT_TRUE(s.cursorVisible());
}

}  // namespace
}  // namespace vorn::e2e
