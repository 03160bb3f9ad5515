// Both programs under valgrind: no invalid memory access and no leak in a
// printout and in an edit-and-save run.
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

constexpr Milliseconds slow{60000};  // valgrind runs the programs many times slower
const std::string valgrind = "/usr/bin/valgrind";

// valgrind's own report goes to a file: the program's standard error is the
// test's terminal. Any error, or a definite or indirect leak, exits with 99.
std::vector<std::string> underValgrind(const TempDir& dir) {
  return {valgrind, "--quiet", "--error-exitcode=99", "--leak-check=full",
          "--errors-for-leak-kinds=definite,indirect", "--log-file=" + dir.path("valgrind.log")};
}

class Valgrind : public testing::Test {
 protected:
  void SetUp() override {
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "valgrind cannot run programs built with the sanitizers; the plain build runs this";
#endif
    if (::access(valgrind.c_str(), X_OK) != 0) GTEST_SKIP() << valgrind << " is not installed";
  }
  void expectCleanReport(PtySession& s) {
    ASSERT_TRUE(s.waitForExit(slow));
    ASSERT_TRUE(s.exitStatus()->exited);
    EXPECT_EQ(s.exitStatus()->code, 0) << dir.read("valgrind.log");
  }
  TempDir dir;
};

TEST_F(Valgrind, PrintoutHasNoInvalidAccessOrLeak) {
  dir.write("report.lst", "1TITLE\n0line\n plain\n\n");
  LaunchOptions options;
  options.program = valgrind;
  options.args = underValgrind(dir);
  options.args.erase(options.args.begin());  // the program itself
  options.args.push_back(programPath("vornprint"));
  options.args.push_back("report.lst");
  options.env = {{"VORN_PRINTER", dir.path("out.prn")}};
  options.workingDirectory = dir.path();
  PtySession s(options);
  expectCleanReport(s);
  EXPECT_EQ(dir.read("out.prn"), "\fTITLE\r\r\n\r\r\nline\r\r\nplain\r\r\n");
}

TEST_F(Valgrind, EditAndSaveHasNoInvalidAccessOrLeak) {
  dir.write("REPORT.TXT", "first\r\nsecond\r\n");
  PtySession s(editorOptions(dir, {.args = {"report.txt"}, .wrapper = underValgrind(dir)}));
  ASSERT_TRUE(s.waitForText("second", slow));
  s.type("new ");
  ASSERT_TRUE(s.waitForText("new first", slow));
  s.type(keys::f10);
  ASSERT_TRUE(s.waitForText("Filename:", slow));
  s.type(keys::enter);
  expectCleanReport(s);
  EXPECT_EQ(dir.read("REPORT.TXT"), "new first\r\nsecond\r\n");
}

}  // namespace
}  // namespace vorn::test::e2e
