#include "vornprint/Startup.h"

#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "runtime/services/Services.h"
#include "tests/unit/vornprint/PrintFixture.h"

namespace vorn::test {
namespace {

// Standard input from `fd` (taken over) for the scope; the test's own
// afterwards.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(int fd) : saved_(::dup(STDIN_FILENO)) {
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  ~StandardInputFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;

 private:
  int saved_;
};

// A pipe that holds `bytes` and then ends: its reading end.
int pipeHolding(std::string_view bytes) {
  int ends[2];
  if (::pipe(ends) != 0 || ::write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    ADD_FAILURE() << "no pipe";
  ::close(ends[1]);
  return ends[0];
}

// A terminal as standard input: the one end of a new pseudo-terminal, the
// other kept open for the scope.
struct TerminalInput {
  TerminalInput() { ::openpty(&master, &slave, nullptr, nullptr, nullptr); }
  ~TerminalInput() { ::close(master); }
  int master = -1, slave = -1;
};

class StartupTest : public PrintFixture {
 protected:
  // printMain with the command line `arguments`; `keys` are what the user
  // types (the terminal reports its input closed after them).
  ProgramOutcome run(std::vector<std::string> arguments, std::string_view keys = "") {
    start(std::move(arguments));
    terminal.feed(keys);
    return printMain();
  }
  void expectMissingFileReport(const std::string& givenName) {
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(row(1), "File " + givenName + " not found.");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "Strike any key to continue");
    EXPECT_EQ(cursor(), (ScreenPos{3, 26}));
    EXPECT_EQ(printerBytes(), "");
  }
  // The screen is the current output: text written shows at the cursor.
  void expectOutputOnScreen() {
    ScreenPos at = cursor();
    writeText("shown");
    EXPECT_EQ(row(at.row).substr(static_cast<std::size_t>(at.col)), "shown");
  }
};

TEST_F(StartupTest, PrintsTheNamedFileUnderItsUpperCaseName) {
  writeFile("report.lst", "1TITLE\n BODY\n");
  EXPECT_EQ(run({"report.lst"}), ProgramOutcome::done);
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(1), "Printing REPORT.LST . . .");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(cursor(), (ScreenPos{2, 0}));
  EXPECT_EQ(printerBytes(), "\fTITLE\r\r\nBODY\r\r\n");
  expectOutputOnScreen();
  terminal.feed("k");
  EXPECT_EQ(readChar(), 'k');  // the keyboard is the current input
  // infid is closed again: it can be opened anew.
  EXPECT_TRUE(openRead(SymbolicFile::infid, "REPORT.LST").ok());
}

TEST_F(StartupTest, ClearsTheScreenFirst) {
  writeFile("a.lst", " A\n");
  start({"a.lst"});
  writeText("left over\nfrom before");
  printMain();
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(1), "Printing A.LST . . .");
}

TEST_F(StartupTest, AnEmptyFileSendsNoByte) {
  writeFile("EMPTY.LST", "");
  run({"empty.lst"});
  EXPECT_EQ(row(1), "Printing EMPTY.LST . . .");
  EXPECT_EQ(printerBytes(), "");
}

TEST_F(StartupTest, AllLeadingBlanksGoButATrailingBlankStays) {
  writeFile("A.LST", " WRONG\n");
  writeFile("A.LST ", " RIGHT\n");
  run({"   a.lst "});
  EXPECT_EQ(row(1), "Printing A.LST  . . .");
  EXPECT_EQ(printerBytes(), "RIGHT\r\r\n");
}

TEST_F(StartupTest, ALeadingTabStaysPartOfTheName) {
  writeFile("\tA.LST", " TAB\n");
  run({"\ta.lst"});
  EXPECT_EQ(row(1), "Printing        A.LST . . .");  // the tab moves to column 16
  EXPECT_EQ(printerBytes(), "TAB\r\r\n");
}

TEST_F(StartupTest, AMissingFileIsReportedWithTheGivenNameAndOneKey) {
  EXPECT_EQ(run({"nofile.txt"}, "xy"), ProgramOutcome::nothingDone);
  expectMissingFileReport(" NOFILE.TXT");  // two blanks after File
  EXPECT_EQ(readChar(), 'y');              // only one key was taken
}

TEST_F(StartupTest, NoArgumentWhileStandardInputIsATerminalOrOnlyBlanksIsAMissingFile) {
  TerminalInput input;
  StandardInputFrom terminalInput(input.slave);
  run({}, "x");
  expectMissingFileReport("");
  run({"  "}, "x");
  expectMissingFileReport("   ");
  EXPECT_EQ(run({"-"}, "x"), ProgramOutcome::nothingDone);  // the keys are the keyboard's
  expectMissingFileReport("(standard input)");
}

TEST_F(StartupTest, ADashOrNoNamePrintsStandardInputFromAPipe) {
  std::string printed;  // the printer file takes one printout after the other
  for (std::vector<std::string> arguments : {std::vector<std::string>{"-"}, {}}) {
    StandardInputFrom piped(pipeHolding("1TITLE\n BODY\n"));
    EXPECT_EQ(run(arguments), ProgramOutcome::done);
    EXPECT_EQ(row(1), "Printing (standard input) . . .");
    printed += "\fTITLE\r\r\nBODY\r\r\n";
    EXPECT_EQ(printerBytes(), printed);
  }
}

TEST_F(StartupTest, ALeadingTabInAMissingName) {
  run({"\tnone"}, "x");
  EXPECT_EQ(row(1), "File    NONE not found.");  // the tab after "File  " moves to column 8
}

TEST_F(StartupTest, ADirectoryIsAMissingFile) {
  ASSERT_EQ(::mkdir(path("SUBDIR").c_str(), 0755), 0);
  run({"subdir"}, "x");
  expectMissingFileReport(" SUBDIR");
}

TEST_F(StartupTest, TheEndOfInputKeyEndsTheWaitToo) {
  run({"nofile"}, "\x1a");  // Ctrl-Z makes readChar fail
  expectMissingFileReport(" NOFILE");
}

TEST_F(StartupTest, APrinterThatRefusesIsReportedNotHidden) {
  // A short printout is refused when it is flushed, a long one inside the loop.
  for (std::size_t lines : {2u, 20000u}) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) text += " LINE\n";
    writeFile("a.lst", text);
    start({"a.lst"}, path("no/such/dir/printer.out"));
    EXPECT_EQ(printMain(), ProgramOutcome::refused);
    EXPECT_EQ(row(1), "Printing A.LST . . .") << lines;
    EXPECT_EQ(row(2), "") << lines;
    EXPECT_TRUE(row(3).starts_with("The printer did not accept the output: ")) << row(3);
    expectOutputOnScreen();
    EXPECT_TRUE(openRead(SymbolicFile::infid, "A.LST").ok()) << "infid is closed";
  }
}

}  // namespace
}  // namespace vorn::test
