// The command line's conventions: --help and --version without a terminal,
// "--" before a name that looks like an option, the editor's +LINE[:COLUMN],
// the print program reading standard input, and the exit statuses.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/harness/CleanEnd.h"
#include "tests/e2e/harness/RunWithoutTerminal.h"
#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

// The version of the package, from the first line of its change log.
std::string packageVersion() {
  // Only the first line is read, the newest entry of a Debian change log; VORN_SOURCE_DIR has to
  // come from the build as a string literal.
  std::ifstream changelog(std::string(VORN_SOURCE_DIR) + "/debian/changelog");
  std::string line;
  std::getline(changelog, line);
  // The version stands between the first pair of parentheses: "name (1.2-3) ..." gives "1.2-3".
  // With no parentheses at all, npos + 1 wraps to 0 and the count stays npos, so the whole line
  // comes back, and an unreadable file gives an empty string.
  std::size_t open = line.find('('), close = line.find(')');
  return line.substr(open + 1, close - open - 1);
}

LaunchOptions programWith(const std::string& program, std::vector<std::string> args) {
  LaunchOptions options;
  options.program = programPath(program);
  options.args = std::move(args);
  return options;
}

// The printer is a file in the test's own directory, so a test reads the printout back as out.prn.
// That directory is the working directory too, which lets the arguments and shell scripts name
// files without a path.
LaunchOptions printOptions(const TempDir& dir, std::vector<std::string> args) {
  LaunchOptions options = programWith("vornprint", std::move(args));
  options.env = {{"VORN_PRINTER", dir.path("out.prn")}};
  options.workingDirectory = dir.path();
  return options;
}

TEST(CommandLineUse, HelpAndVersionPrintWithoutATerminal) {
  struct Case {
    std::string program;
    std::vector<std::string> helpHas;
  };
  // What the help of both programs must mention; it is appended to each case's own list below, so
  // a variable that concerns only one program belongs in helpHas instead.
  const std::vector<std::string> printing = {"VORN_PRINTER", "VORN_COM1", "PRINTER", "LPDEST", "CUPS_SERVER", "LANG"};
  const Case cases[] = {
      {"vorned", {"Usage: vorned [+LINE[:COLUMN]] [--] FILE", "--help", "--version", "F1", "vorned(1)",
                  "VORN_CHARSET", "VORN_LINE_ENDS", "Exit status", "130"}},
      {"vornprint", {"Usage: vornprint [--] FILE", "vornprint -", "standard input", "vornprint(1)",
                     "Exit status", "130"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    DetachedRun help = runWithoutTerminal(programWith(c.program, {"--help"}));
    // The code alone would not do: an end by a signal is also recorded with code 0, as the {false,
    // 0, SIGTERM} row of ExitStatuses shows.
    EXPECT_TRUE(help.status.exited && help.status.code == 0) << help.err;
    EXPECT_EQ(help.err, "");
    std::vector<std::string> wanted = c.helpHas;
    wanted.insert(wanted.end(), printing.begin(), printing.end());
    for (const std::string& text : wanted) EXPECT_NE(help.out.find(text), std::string::npos) << text;

    DetachedRun version = runWithoutTerminal(programWith(c.program, {"--version"}));
    EXPECT_TRUE(version.status.exited && version.status.code == 0) << version.err;
    // Compared whole, so one extra word or a missing line feed fails; the number follows the
    // change log and needs no change here at a new release.
    EXPECT_EQ(version.out, c.program + " (VORN suite) " + packageVersion() + "\n");
    EXPECT_EQ(version.err, "");
  }
}

TEST(CommandLineUse, AnUnknownOptionIsRefusedWithoutATerminal) {
  for (std::string program : {"vorned", "vornprint"}) {
    for (std::string option : {"-x", "--frobnicate"}) {
      SCOPED_TRACE(program + " " + option);
      // No file.txt is created: the one message expected is about the option, and a complaint
      // about the file would fail the comparison of the error output.
      DetachedRun run = runWithoutTerminal(programWith(program, {option, "file.txt"}));
      EXPECT_TRUE(run.status.exited && run.status.code == 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, program + ": unknown option " + option + " (" + program + " --help tells the usage)\n");
    }
  }
}

// After "--" every argument is the name, however it begins. (The print
// program's "-" is standard input there too, as for other programs that
// take it: a file named so is "./-".)
TEST(CommandLineUse, DoubleDashEndsTheOptions) {
  for (std::string name : {"--help", "--version", "+5", "-x", "-"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    // The leading blank is text to the editor, which shows it, but a carriage control character to
    // the print program, which takes it off: hence " named" on the screen and "named" in out.prn.
    dir.write(name, " named " + name + "\n");
    PtySession editor(editorOptions(dir, {.args = {"--", name}}));
    ASSERT_TRUE(editor.waitForText("VORN Editor")) << editor.screen();
    EXPECT_TRUE(editor.waitForText(" named " + name)) << editor.screen();
    // The text must stay as written, since the print program reads the same file next.
    ASSERT_TRUE(quitWithoutSaving(editor));
    expectCleanEnd(editor);

    PtySession print(printOptions(dir, {"--", name == "-" ? "./-" : name}));
    expectCleanEnd(print);
    EXPECT_EQ(dir.read("out.prn"), "named " + name + "\r\r\n");
  }
}

// +LINE and +LINE:COLUMN put the cursor there for the first run: the letter
// typed at once goes in at that place.
TEST(CommandLineUse, TheEditorStartsOnTheLineAndColumnGiven) {
  std::string lines;
  for (int n = 1; n <= 100; ++n) lines += "line " + std::to_string(n) + "\n";
  struct Case {
    std::string position;
    // The blank after the column number is part of the match: without it "Col 1" would also be
    // found in "Col 10".
    std::string title;  // the title line's place
    std::string before;  // the text before the X typed
  };
  const Case cases[] = {
      {"+50", "Line 50    Col 1 ", "line 49\n"},
      {"+50:3", "Line 50    Col 3 ", "line 49\nli"},
      {"+2:99", "Line 2     Col 7 ", "line 1\nline 2"},
      {"+0", "Line 1     Col 1 ", ""},
      {"+999", "Line 101   Col 1 ", "line 100\n"},  // the last line, as Ctrl-G goes there
      {"+99999999999999999999999", "Line 101   Col 1 ", "line 100\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    TempDir dir;
    dir.write("lines.txt", lines);
    PtySession s(editorOptions(dir, {.args = {c.position, "lines.txt"}}));
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    EXPECT_TRUE(s.waitForText(c.title)) << s.screen();
    EXPECT_NE(s.row(1).find(" LINES.TXT"), std::string::npos) << s.row(1);
    s.type("X");
    ASSERT_TRUE(saveWith(s, keys::enter));
    expectCleanEnd(s);
    std::string saved = dir.read("lines.txt");
    // The text was written with bare line feeds; dropping every CR makes the comparison
    // independent of the line ends the editor saves with.
    std::erase(saved, '\r');
    std::size_t at = lines.find(c.before) + c.before.size();
    EXPECT_EQ(saved, lines.substr(0, at) + "X" + lines.substr(at));
  }
}

// "-", or no name while standard input is no terminal: the print program
// prints what comes through the pipe.
TEST(CommandLineUse, ThePrintProgramPrintsStandardInput) {
  for (std::string tail : {" -", ""}) {
    SCOPED_TRACE("vornprint" + tail);
    TempDir dir;
    // With sh -c, the argument after the script becomes $0, here the print program's path. It is
    // the last command of the pipeline, so the shell's exit status is its own.
    LaunchOptions options = printOptions(dir, {"-c", "printf '1PIPED\\n0second\\n' | exec \"$0\"" + tail,
                                               programPath("vornprint")});
    // Replaces the print program that printOptions put in; the shell is what runs in the terminal.
    options.program = "/bin/sh";
    PtySession s(options);
    ASSERT_TRUE(s.waitForRow(1, "Printing (standard input) . . .")) << s.screen();
    expectCleanEnd(s);
    EXPECT_EQ(s.exitStatus()->code, 0);
    // The "1" starts a page, hence the form feed, and the "0" leaves an empty line before
    // "second"; neither character is printed.
    EXPECT_EQ(dir.read("out.prn"), "\fPIPED\r\r\n\r\r\nsecond\r\r\n");
  }
}

// A pipe that brings nothing holds the printout only until the break key.
TEST(CommandLineUse, StandardInputIsWaitedForWhereTheBreakKeyReachesIt) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0600), 0);
  // Open for reading and writing: the open waits for no reader, and the
  // program's read finds no end while it stays open.
  int writer = ::open(dir.path("fifo").c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  // The exec puts the print program in the shell's place, so the status checked below is the
  // program's own and not the shell's account of it.
  LaunchOptions options = printOptions(dir, {"-c", "exec \"$0\" - < fifo", programPath("vornprint")});
  options.program = "/bin/sh";
  PtySession s(options);
  ASSERT_TRUE(s.waitForRow(1, "Printing (standard input) . . .")) << s.screen();
  // Typed at the terminal while standard input is the FIFO: the key has to be noticed during a
  // wait on another descriptor.
  s.type(keys::ctrl('C'));
  ASSERT_TRUE(s.waitForExit()) << s.screen();
  EXPECT_EQ(s.exitStatus()->code, 130);
  EXPECT_TRUE(s.waitForText("Program interrupted"));
  ::close(writer);
}

// How each program ends, as its parent sees it.
TEST(CommandLineUse, ExitStatuses) {
  struct Case {
    std::string what;
    std::string program;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    // An ASSERT in here leaves only this function; the loop still goes on to wait for the exit.
    std::function<void(PtySession&)> run;  // from the start to the end
    ExitStatus status;
  };
  auto typeAt = [](std::string shown, std::string typed) {
    // Captured by copy, because the function returned is called long after typeAt's parameters are
    // gone.
    return [=](PtySession& s) { ASSERT_TRUE(typeWhenShown(s, shown, typed)) << s.screen(); };
  };
  auto killAt = [](std::string shown, int signo) {
    return [=](PtySession& s) {
      // Waiting for the text first makes sure the signal finds the program past its start and at a
      // known place.
      ASSERT_TRUE(s.waitForText(shown)) << s.screen();
      s.kill(signo);
    };
  };
  // The break key ends a program by an ordinary exit with code 130, not by SIGINT, so `exited` is
  // true there; only the SIGTERM and SIGHUP rows expect it false.
  const ExitStatus done{true, 0}, nothing{true, 1}, refused{true, 2}, interrupted{true, 130};
  const Case cases[] = {
      {"saved with F10", "vorned-nowait", {"report.txt"}, {},
       [](PtySession& s) { ASSERT_TRUE(s.waitForText("first")); ASSERT_TRUE(saveWith(s, keys::enter)); }, done},
      {"quit with Esc Q", "vorned-nowait", {"report.txt"}, {},
       [](PtySession& s) { ASSERT_TRUE(s.waitForText("first")); ASSERT_TRUE(quitWithoutSaving(s)); }, done},
      {"a new file saved", "vorned-nowait", {"new.txt"}, {},
       [](PtySession& s) {
         ASSERT_TRUE(typeWhenShown(s, "Selection?", "1"));
         ASSERT_TRUE(s.waitForText("VORN Editor"));
         ASSERT_TRUE(saveWith(s, keys::enter));
       },
       done},
      {"no name", "vorned-nowait", {}, {}, typeAt("Strike any key", "x"), nothing},
      {"the menu's exit", "vorned-nowait", {"missing.txt"}, {}, typeAt("Selection?", "4"), nothing},
      {"Esc at Enter new filename", "vorned-nowait", {"missing.txt"}, {},
       [](PtySession& s) {
         ASSERT_TRUE(typeWhenShown(s, "Selection?", "2"));
         ASSERT_TRUE(s.waitForText("Enter new filename:"));
         s.typeEsc();
       },
       nothing},
      {"Esc in the listing", "vorned-nowait", {"missing.txt"}, {},
       [](PtySession& s) {
         ASSERT_TRUE(typeWhenShown(s, "Selection?", "3"));
         // Enter alone accepts the directory offered; the listing then shows the REPORT.TXT that
         // is written for every case.
         ASSERT_TRUE(typeWhenShown(s, "Enter directory", keys::enter));
         ASSERT_TRUE(s.waitForText("REPORT.TXT"));
         s.typeEsc();
       },
       nothing},
      {"the editor's break key at the menu", "vorned-nowait", {"missing.txt"}, {},
       typeAt("Selection?", keys::ctrl('C')), interrupted},
      {"the editor ended by SIGTERM", "vorned-nowait", {"report.txt"}, {}, killAt("first", SIGTERM),
       {false, 0, SIGTERM}},
      {"printed", "vornprint", {"report.txt"}, {}, [](PtySession&) {}, done},
      {"file not found", "vornprint", {"missing.lst"}, {}, typeAt("Strike any key", "x"), nothing},
      {"standard input a terminal", "vornprint", {"-"}, {},
       [](PtySession& s) {
         ASSERT_TRUE(s.waitForRow(1, "File (standard input) not found.")) << s.screen();
         ASSERT_TRUE(typeWhenShown(s, "Strike any key", "x"));
       },
       nothing},
      {"the printer refused", "vornprint", {"report.txt"}, {{"VORN_PRINTER", "/dev/full"}},
       [](PtySession& s) { ASSERT_TRUE(s.waitForText("The printer did not accept the output")) << s.screen(); },
       refused},
      {"the print program's break key", "vornprint", {"missing.lst"}, {}, typeAt("Strike any key", keys::ctrl('C')),
       interrupted},
      {"the print program ended by SIGHUP", "vornprint", {"missing.lst"}, {}, killAt("Strike any key", SIGHUP),
       {false, 0, SIGHUP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + ": " + c.what);
    TempDir dir;
    // Written in capitals and asked for as report.txt, so the rows that open it also rely on the
    // name being found whatever its case. A new directory for each row keeps one row's saved file
    // from the next.
    dir.write("REPORT.TXT", " first\n");
    LaunchOptions options = editorOptions(dir, {.args = c.args, .env = c.env, .program = c.program});
    // A row with its own environment brings its own printer, as the one with /dev/full, where
    // every write fails for lack of space; adding out.prn there would name the variable twice.
    if (c.env.empty()) options.env.emplace_back("VORN_PRINTER", dir.path("out.prn"));
    options.unsetEnv.clear();
    PtySession s(options);
    c.run(s);
    ASSERT_TRUE(s.waitForExit()) << s.screen();
    EXPECT_EQ(s.exitStatus()->exited, c.status.exited);
    EXPECT_EQ(s.exitStatus()->code, c.status.code);
    EXPECT_EQ(s.exitStatus()->signal, c.status.signal);
    EXPECT_TRUE(s.modesRestored());
  }
}

}  // namespace
}  // namespace vorn::test::e2e
