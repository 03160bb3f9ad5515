/*
 * Drives SymbolicFiles with a temporary working directory, a terminal held in memory and a printer
 * whose output lands in a file. Reads and writes name no file: they go to the current input or
 * output, so a test opens, selects, then transfers. Misuse of a symbolic file stops the program
 * with a number, while a refusal by the system comes back as a status whose reason can be asked
 * for later. Closing a selected file hands input back to the keyboard and output to the screen,
 * which two fixture probes check by using them.
 */
#include "runtime/files/SymbolicFiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "runtime/core/ProgramStop.h"
#include "runtime/terminal/MemoryTerminal.h"
#include "tests/support/InDirectory.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn {
namespace {

using test::InDirectory;
using test::readFile;
using test::ScopedEnv;
using test::TempDir;
using test::writeFile;

// Run-time errors stop the program; here they are caught as what they are.
int runtimeErrorOf(const std::function<void()>& operation) {
  // Gives 0 when nothing stopped the program and -1 when it stopped for a reason other than a
  // run-time error, so both stay apart from a number such as 1010.
  try {
    operation();
  } catch (const ProgramStop& stop) {
    return stop.reason == ProgramStop::Reason::runtimeError ? stop.number : -1;
  }
  return 0;
}

// Members are built in the order written and destroyed in reverse: the directory comes first
// because the next two take paths from it, and files last because it uses screen and keyboard,
// which use the terminal.
class SymbolicFilesTest : public ::testing::Test {
 protected:
  TempDir dir;
  InDirectory inDir{dir.path()};
  ScopedEnv printerFile{"VORN_PRINTER", (dir / "printout").c_str()};
  MemoryTerminal terminal;
  Screen screen{&terminal};
  Keyboard keyboard{terminal, screen};
  SymbolicFiles files{screen, keyboard};

  // The end is asked of the named file but the line comes from the current input, so the selection
  // must precede the loop. The file stays open and selected; the caller closes it.
  std::vector<std::string> linesOf(SymbolicFile file) {
    std::vector<std::string> lines;
    files.selectInput(file);
    while (!files.endOfFile(file)) lines.push_back(files.readLine().value_or("<failed>"));
    EXPECT_FALSE(files.readLine());
    return lines;
  }
  // The screen is the current output: what is written shows there.
  bool outputIsScreen() {
    // The counter makes each probe's text new, so text left on the screen by an earlier probe
    // cannot satisfy this one.
    std::string shown = "shown" + std::to_string(++written_);
    files.writeText(shown);
    screen.present();
    return terminal.screenText().find(shown) != std::string::npos;
  }
  // The keyboard is the current input: a line typed is the line read.
  bool inputIsKeyboard() {
    terminal.feed("typed\r");
    return files.readLine() == "typed";
  }
  // Runs a whole save: open, select, write, commit. The commit decides the result, since a printer
  // may hold the text and meet its refusal only then.
  bool save(const Text& name, std::string_view text, std::string& error, LineEnds lineEnds = LineEnds::crlf) {
    Status done = files.openWrite(SymbolicFile::savefid, name, lineEnds);
    if (done.ok()) {
      files.selectOutput(SymbolicFile::savefid);
      bool written = files.writeText(text);
      done = files.commitFile(SymbolicFile::savefid);
      EXPECT_TRUE(written || !done.ok());  // a refused write fails the commit too
    }
    error = done.reason();
    return done.ok();
  }

 private:
  int written_ = 0;
};

// The probes run first because the first three cases move the current input and output elsewhere.
// COM1 can be selected both ways, the printer only for output, and infid and outfid for neither
// until opened.
TEST_F(SymbolicFilesTest, DevicesArePresetAndOpenEachTheirWay) {
  EXPECT_TRUE(inputIsKeyboard());
  EXPECT_TRUE(outputIsScreen());
  struct Case {
    std::function<void()> operation;
    int error;
  } cases[] = {
      {[&] { files.selectOutput(SymbolicFile::printer); }, 0},
      {[&] { files.selectInput(SymbolicFile::com1); }, 0},
      {[&] { files.selectOutput(SymbolicFile::com1); }, 0},
      {[&] { files.selectInput(SymbolicFile::printer); }, fileNotOpenForInput},
      {[&] { files.selectInput(SymbolicFile::screen); }, fileNotOpenForInput},
      {[&] { files.selectOutput(SymbolicFile::keyboard); }, fileNotOpenForOutput},
      {[&] { files.selectInput(SymbolicFile::infid); }, fileNotOpenForInput},
      {[&] { files.selectOutput(SymbolicFile::outfid); }, fileNotOpenForOutput},
      {[&] { (void)files.openRead(SymbolicFile::keyboard, "X"); }, fileAlreadyOpen},
      {[&] { (void)files.openWrite(SymbolicFile::printer, "X"); }, fileAlreadyOpen},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(runtimeErrorOf(cases[i].operation), cases[i].error) << i;
}

TEST_F(SymbolicFilesTest, OpeningAnOpenFileIsError1010) {
  writeFile(dir / "IN.TXT", "x");
  ASSERT_TRUE(files.openRead(SymbolicFile::infid, "IN.TXT").ok());
  EXPECT_EQ(runtimeErrorOf([&] { (void)files.openRead(SymbolicFile::infid, "IN.TXT"); }), fileAlreadyOpen);
  // Being open belongs to the symbolic file, not to the file name: another name and the other
  // direction are refused just the same.
  EXPECT_EQ(runtimeErrorOf([&] { (void)files.openWrite(SymbolicFile::infid, "OUT.TXT"); }), fileAlreadyOpen);
  EXPECT_EQ(runtimeErrorOf([&] { files.selectOutput(SymbolicFile::infid); }), fileNotOpenForOutput);
  files.closeFile(SymbolicFile::infid);
  files.closeFile(SymbolicFile::infid);  // a closed file is no error
  EXPECT_TRUE(files.openWrite(SymbolicFile::infid, "OUT.TXT").ok());
}

TEST_F(SymbolicFilesTest, WritingTranslatesLineFeedsAndReplacesTheFile) {
  writeFile(dir / "report.txt", "old content that is longer");
  std::string error;
  ASSERT_TRUE(save("REPORT.TXT", "a\nb", error)) << error;  // case-matched to report.txt
  EXPECT_EQ(readFile(dir / "report.txt"), "a\r\nb");
  EXPECT_TRUE(outputIsScreen());
  ASSERT_TRUE(save("REPORT.TXT", "x\r\n", error));
  EXPECT_EQ(readFile(dir / "report.txt"), "x\r\r\n");  // a CR written passes unchanged

  // Opening and closing with nothing written still replaces the file, here with an empty one, and
  // needs no commit.
  ASSERT_TRUE(files.openWrite(SymbolicFile::outfid, "REPORT.TXT").ok());
  files.closeFile(SymbolicFile::outfid);
  EXPECT_EQ(readFile(dir / "report.txt"), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // nothing left beside it
}

TEST_F(SymbolicFilesTest, WriteRefusalsLeaveTheFileClosed) {
  std::filesystem::create_directory(dir / "DIR");
  ::mkfifo((dir / "FIFO").c_str(), 0600);
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {
      {"dir", "Is a directory"},
      {"FIFO", "Not a regular file"},
      {"NODIR\\X.TXT", "No such file or directory"},
  };
  // One symbolic file serves all three cases: had a refusal left it open, the next openWrite would
  // stop the program instead of returning a failure. The backslash separates directories, so the
  // third name fails on its missing directory.
  for (const Case& c : cases) {
    EXPECT_FALSE(files.openWrite(SymbolicFile::outfid, c.name).ok()) << c.name;
    EXPECT_EQ(files.lastFailure(SymbolicFile::outfid).reason(), c.error) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "FIFO"));
  EXPECT_TRUE(files.openWrite(SymbolicFile::outfid, "NEW.TXT").ok());
}

TEST_F(SymbolicFilesTest, ReadingDropsCarriageReturns) {
  using Lines = std::vector<std::string>;
  // Every CR goes, even inside a line, so "o\rne" reads as "one". Ctrl-Z and NUL are ordinary
  // bytes here. A last line without a line feed counts, and a final line feed starts no extra
  // empty line.
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"o\rne\n\ntwo", {"one", "", "two"}},
      {"a\x1a" "b\n\x1a", {"a\x1a" "b", "\x1a"}},
      {std::string("\0a\0\n", 4), {std::string("\0a\0", 3)}},
  };
  for (const Case& c : cases) {
    writeFile(dir / "IN.TXT", c.bytes);
    ASSERT_TRUE(files.openRead(SymbolicFile::infid, "in.txt").ok());
    EXPECT_EQ(linesOf(SymbolicFile::infid), c.lines);
    EXPECT_TRUE(files.endOfFile(SymbolicFile::infid));
    files.closeFile(SymbolicFile::infid);
    EXPECT_TRUE(inputIsKeyboard());
  }
}

TEST_F(SymbolicFilesTest, LongLineComesInPiecesThatMakeTheLine) {
  std::string line;
  // Longer than two read blocks, so the line cannot come out of one; the running alphabet helps
  // show pieces joined in the wrong order.
  for (std::size_t i = 0; i < 2 * host::TextReader::defaultBlockSize + 1000; ++i)
    line += static_cast<char>('a' + i % 26);
  writeFile(dir / "LONG.TXT", line + "\r\nnext");
  ASSERT_TRUE(files.openRead(SymbolicFile::infid, "LONG.TXT").ok());
  files.selectInput(SymbolicFile::infid);
  LinePiece piece;
  std::string joined;
  int pieces = 0;
  // lineEnds stays false until the piece that finishes the line. The CR before the line feed must
  // appear in no piece, or the joined text would differ.
  do {
    ASSERT_TRUE(files.readLinePiece(piece));
    joined += piece.text;
    ++pieces;
  } while (!piece.lineEnds);
  EXPECT_EQ(joined, line);
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(files.readLine(), "next");
  EXPECT_FALSE(files.readLinePiece(piece));
}

TEST_F(SymbolicFilesTest, ReadCharGivesBytesWithoutCarriageReturns) {
  writeFile(dir / "IN.TXT", "a\r\nb");
  ASSERT_TRUE(files.openRead(SymbolicFile::infid, "IN.TXT").ok());
  files.selectInput(SymbolicFile::infid);
  std::string read;
  while (std::optional<char> c = files.readChar()) read += *c;
  EXPECT_EQ(read, "a\nb");
}

TEST_F(SymbolicFilesTest, OnlyReadableRegularFilesOpenAndExist) {
  ::mkfifo((dir / "FIFO").c_str(), 0600);
  std::filesystem::create_directory(dir / "DIR");
  writeFile(dir / "FILE", "");
  // fileExists and openRead have to agree on each name. The order matters: the reason checked
  // after the loop is the one left by lpt1, the last name tried.
  for (const char* name : {"DIR", "FIFO", "/dev/zero", "MISSING", "", "PRN", "lpt1"}) {
    EXPECT_FALSE(files.fileExists(name)) << name;
    EXPECT_FALSE(files.openRead(SymbolicFile::infid, name).ok()) << name;
    EXPECT_FALSE(files.lastFailure(SymbolicFile::infid).reason().empty()) << name;
  }
  EXPECT_EQ(files.lastFailure(SymbolicFile::infid).reason(), "Bad file descriptor");  // a printer is not read
  EXPECT_TRUE(files.fileExists("file"));
  EXPECT_TRUE(files.fileExists("con"));
  EXPECT_TRUE(files.openRead(SymbolicFile::infid, "FILE").ok());  // still closed after the refusals
  EXPECT_TRUE(files.endOfFile(SymbolicFile::infid));          // an empty file, at once
}

TEST_F(SymbolicFilesTest, ConsoleNameReadsTheKeyboardAndWritesTheScreen) {
  terminal.feed("typed\r");
  // A console name may be opened through another symbolic file although the keyboard's own is open
  // already.
  ASSERT_TRUE(files.openRead(SymbolicFile::cmdfile, "Con").ok());
  files.selectInput(SymbolicFile::cmdfile);
  EXPECT_FALSE(files.endOfFile(SymbolicFile::cmdfile));
  EXPECT_EQ(files.readLine(), "typed");
  ASSERT_TRUE(files.openWrite(SymbolicFile::outfid, "CON").ok());
  files.selectOutput(SymbolicFile::outfid);
  EXPECT_TRUE(files.writeText("shown\n"));
  screen.present();
  // Six characters for each line with its line end: first the echo of what was typed, then the
  // text written.
  EXPECT_EQ(terminal.screenText().substr(0, 12), "typed\nshown\n");
  files.closeFile(SymbolicFile::outfid);
  EXPECT_TRUE(outputIsScreen());
}

TEST_F(SymbolicFilesTest, PrinterGetsTextModeBytesWhenFlushed) {
  files.selectOutput(SymbolicFile::printer);
  // Each line feed gets a CR in front even when one is there already, so "line\r\n" comes out as
  // "line\r\r\n"; the form feed passes as it is.
  EXPECT_TRUE(files.writeText("\f"));
  EXPECT_TRUE(files.writeText("line\r\n"));
  EXPECT_EQ(readFile(dir / "printout"), "");  // held
  files.flushFile(SymbolicFile::printer);
  EXPECT_EQ(readFile(dir / "printout"), "\fline\r\r\n");
  EXPECT_TRUE(files.deviceStatus(SymbolicFile::printer).ok());
}

TEST_F(SymbolicFilesTest, SavingUnderPrnPrints) {
  std::string error;
  EXPECT_TRUE(save("prn", "a\nb\n", error)) << error;
  EXPECT_EQ(readFile(dir / "printout"), "a\r\nb\r\n");
}

// A file whose lines end in LF alone gets the text as it is; a device gets
// CR LF whatever the file would have had.
TEST_F(SymbolicFilesTest, LfLineEndsForAFileNeverForADevice) {
  std::string error;
  ASSERT_TRUE(save("LF.TXT", "a\r\nb\n", error, LineEnds::lf)) << error;
  EXPECT_EQ(readFile(dir / "LF.TXT"), "a\r\nb\n");
  ASSERT_TRUE(save("LPT1", "a\nb\n", error, LineEnds::lf)) << error;
  EXPECT_EQ(readFile(dir / "printout"), "a\r\nb\r\n");
}

TEST_F(SymbolicFilesTest, PrinterEchoCopiesTheScreenOutput) {
  terminal.feed("\x10x");  // Ctrl-P, then a key
  // This read must come before the write: it takes Ctrl-P out of the input, switches the echo on
  // and returns the key after it.
  EXPECT_EQ(keyboard.readChar(), 'x');
  ASSERT_TRUE(keyboard.printerEcho());
  files.writeText("echo\n");
  files.closeAll();
  EXPECT_EQ(readFile(dir / "printout"), "echo\r\n");
}

TEST_F(SymbolicFilesTest, UnwritablePrinterFailsWritesAndSaysWhy) {
  ScopedEnv unwritable("VORN_PRINTER", (dir / "no/such/dir").c_str());
  SymbolicFiles fresh(screen, keyboard);
  fresh.selectOutput(SymbolicFile::printer);
  fresh.writeText("x");  // held, not yet refused
  // The missing directory is met only here; from then on a write fails and both status calls give
  // the reason.
  fresh.flushFile(SymbolicFile::printer);
  EXPECT_FALSE(fresh.writeText("y"));
  EXPECT_EQ(fresh.deviceStatus(SymbolicFile::printer).reason(), "No such file or directory");
  EXPECT_EQ(fresh.lastFailure(SymbolicFile::printer).reason(), "No such file or directory");
}

// A printout the printer refused is reported once; the next one is a job of
// its own and goes out when the printer takes output again.
TEST_F(SymbolicFilesTest, ARefusedPrintoutDoesNotFailTheNextOne) {
  // The variable changes after files was built, yet both saves follow it, so the printer's path is
  // not fixed at construction. Creating the directory between the saves is enough to let the
  // second through.
  ScopedEnv later("VORN_PRINTER", (dir / "later/printout").c_str());
  std::string error;
  EXPECT_FALSE(save("PRN", "first\n", error));
  EXPECT_EQ(error, "No such file or directory");
  std::filesystem::create_directory(dir / "later");
  error.clear();
  EXPECT_TRUE(save("LPT1", "second\n", error)) << error;
  EXPECT_EQ(readFile(dir / "later/printout"), "second\r\n");
}

TEST_F(SymbolicFilesTest, ClosingFallsBackToKeyboardAndScreen) {
  writeFile(dir / "IN.TXT", "x");
  ASSERT_TRUE(files.openRead(SymbolicFile::infid, "IN.TXT").ok());
  ASSERT_TRUE(files.openWrite(SymbolicFile::outfid, "OUT.TXT").ok());
  files.selectInput(SymbolicFile::infid);
  files.selectOutput(SymbolicFile::outfid);
  files.writeText("kept");
  // Both files are current when they close, so input and output fall back together; closing also
  // puts the text in OUT.TXT without a commit.
  files.closeAll();
  EXPECT_TRUE(inputIsKeyboard());
  EXPECT_TRUE(outputIsScreen());
  EXPECT_EQ(readFile(dir / "OUT.TXT"), "kept");
  EXPECT_TRUE(files.openRead(SymbolicFile::infid, "IN.TXT").ok());  // closed by closeAll
}

// A write that the system refuses (the file size limit here) fails the save
// and leaves the old file as it was. Run in a child: the limit is per process.
TEST_F(SymbolicFilesTest, RefusedWriteKeepsTheOldFile) {
  writeFile(dir / "KEEP.TXT", "old content\r\n");
  pid_t child = ::fork();
  if (child == 0) {
    // The signal's default action would end the child at the write that passes the limit. Ignored,
    // it lets that write fail with an error that save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    // The child leaves through _exit, which runs no destructors, so its copy of the fixture cannot
    // clean up the directory the parent still has to check.
    bool saved = save("KEEP.TXT", std::string(100'000, 'x'), error);
    ::_exit(saved ? 1 : error == "File too large" ? 0 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: another reason";
  EXPECT_EQ(readFile(dir / "KEEP.TXT"), "old content\r\n");
  // KEEP.TXT alone remains: nothing half-written is left under another name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace vorn
