// The print program in a real pseudo-terminal: what the screen shows, what
// reaches the printer, and how it ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/harness/CleanEnd.h"
#include "tests/e2e/harness/PtySession.h"
#include "tests/support/Keys.h"
#include "tests/support/TempDir.h"

namespace vorn::test::e2e {
namespace {

class VornprintTest : public testing::Test {
 protected:
  // vornprint with `args` in the temporary directory, the printer bound to
  // out.prn there unless `env` says otherwise.
  std::unique_ptr<PtySession> start(std::vector<std::string> args,
                                     std::vector<std::pair<std::string, std::string>> env = {},
                                     std::vector<std::string> unsetEnv = {}) {
    if (env.empty() && unsetEnv.empty()) env = {{"VORN_PRINTER", dir.path("out.prn")}};
    return std::make_unique<PtySession>(LaunchOptions{.program = programPath("vornprint"),
                                                      .args = std::move(args),
                                                      .env = std::move(env),
                                                      .unsetEnv = std::move(unsetEnv),
                                                      .workingDirectory = dir.path()});
  }
  // The missing-file report, its key wait, and the end after one key.
  void expectMissingFileReport(PtySession& s, const std::string& shownName) {
    ASSERT_TRUE(s.waitForRow(3, "Strike any key to continue"));
    EXPECT_EQ(s.row(0), "");
    EXPECT_EQ(s.row(1), "File " + shownName + " not found.");
    EXPECT_EQ(s.row(2), "");
    EXPECT_TRUE(s.running()) << "it must wait for a key";
    s.type("x");
    expectCleanEnd(s);
    EXPECT_FALSE(dir.exists("out.prn"));
  }

  TempDir dir;
};

TEST_F(VornprintTest, PrintsAReportWithItsCarriageControl) {
  dir.write("report.lst", "1TITLE\n\n0TOTAL\r\n plain\n");
  auto s = start({"report.lst"});
  EXPECT_TRUE(s->waitForRow(1, "Printing REPORT.LST . . ."));
  expectCleanEnd(*s);
  EXPECT_EQ(s->row(0), "");
  EXPECT_EQ(s->row(1), "Printing REPORT.LST . . .");
  EXPECT_EQ(dir.read("out.prn"), "\fTITLE\r\r\n\r\r\n\r\r\nTOTAL\r\r\nplain\r\r\n");
}

TEST_F(VornprintTest, TheBundledSamplePrints) {
  std::string sample = std::string(VORN_SOURCE_DIR) + "/samples/report.lst";
  auto s = start({sample});
  expectCleanEnd(*s);
  std::string printed = dir.read("out.prn");
  EXPECT_TRUE(printed.starts_with("\f")) << "the sample starts a new page";
  EXPECT_NE(printed.find("QUARTERLY STOCK REPORT"), std::string::npos);
}

TEST_F(VornprintTest, AMissingFileIsReportedAndOneKeyEndsTheProgram) {
  auto s = start({"nofile.lst"});
  expectMissingFileReport(*s, " NOFILE.LST");
}

TEST_F(VornprintTest, DirectoriesAndFifosAreReportedWithoutHanging) {
  ASSERT_EQ(::mkdir(dir.path("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(dir.path("pipe").c_str(), 0644), 0);
  for (const char* name : {"folder", "pipe"}) {
    SCOPED_TRACE(name);
    auto s = start({name});
    expectMissingFileReport(*s, " " + std::string(name == std::string("folder") ? "FOLDER" : "PIPE"));
  }
}

// Names are shown as glyphs: nothing in them reaches the terminal as a
// control sequence, and the shell never sees them.
TEST_F(VornprintTest, OddNamesAreShownAsTheyAre) {
  std::string odd = "my 'odd' \"$(touch x)\"; name*.lst";
  dir.write(odd, " ODD\n");
  auto printing = start({odd});
  EXPECT_TRUE(printing->waitForRow(1, "Printing MY 'ODD' \"$(TOUCH X)\"; NAME*.LST . . ."));
  expectCleanEnd(*printing);
  EXPECT_EQ(dir.read("out.prn"), "ODD\r\r\n");
  EXPECT_FALSE(dir.exists("x"));

  auto missing = start({"esc\x1b[31mred\x1b]0;title\x07\tend"});
  ASSERT_TRUE(missing->waitForRow(3, "Strike any key to continue"));
  EXPECT_EQ(missing->row(1), "File  ESC←[31MRED←]0;TITLE•     END not found.");
  EXPECT_EQ(missing->output().find("\x1b[31M"), std::string::npos);
  EXPECT_EQ(missing->output().find("\x1b]0;"), std::string::npos);
  EXPECT_EQ(missing->colours(1, 10).foreground, missing->colours(1, 0).foreground);
  missing->type("x");
  expectCleanEnd(*missing);
}

TEST_F(VornprintTest, APrinterInAMissingDirectoryIsReported) {
  dir.write("a.lst", " A\n");
  auto s = start({"a.lst"}, {{"VORN_PRINTER", dir.path("none/out.prn")}});
  EXPECT_TRUE(s->waitForText("The printer did not accept the output"));
  EXPECT_EQ(s->row(1), "Printing A.LST . . .");
  expectCleanEnd(*s);
}

TEST_F(VornprintTest, CtrlCStopsALongPrintout) {
  // A header line and then gigabytes of one line (a sparse file): long
  // enough that only the break ends it in time.
  std::string big = dir.write("big.lst", " HEADER\n");
  ASSERT_EQ(::truncate(big.c_str(), 64LL << 30), 0);
  auto s = start({"big.lst"}, {{"VORN_PRINTER", "/dev/null"}});
  ASSERT_TRUE(s->waitForRow(1, "Printing BIG.LST . . ."));
  s->type(keys::ctrl('c'));
  EXPECT_TRUE(s->waitForText("Program interrupted"));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_TRUE(s->modesRestored());
  EXPECT_TRUE(s->cursorVisible());
}

}  // namespace
}  // namespace vorn::test::e2e
