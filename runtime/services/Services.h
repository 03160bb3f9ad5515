#pragma once
// The operations the two programs call on the run-time layer beneath them:
// windows, the current input and output, the command line and the symbolic
// files (saveText, the emergency copy, the frame and the print loop's
// LineLoop have headers of their own). A program reaches the screen, the
// keyboard and the files only through the services. Each works on the
// platform in use and passes through pollKeyboard first, where a break typed
// meanwhile is noticed.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/LineEnds.h"
#include "runtime/core/ProgramStop.h"
#include "runtime/core/Status.h"
#include "runtime/core/Text.h"
#include "runtime/core/Texts.h"
#include "runtime/files/FileText.h"
#include "runtime/files/SymbolicFile.h"
#include "runtime/screen/Screen.h"
#include "runtime/services/CommandOptions.h"

namespace vorn {

// Screen and windows, placed as on the 25x80 screen (see WindowLayout for
// other sizes); a bad window (off that screen, too small, a bad number) is
// run-time error 1000.
void openWindow(int number, int attribute, int frameAttribute, std::string_view header, int row,
                int col, int height, int width);
bool removeWindow();
void clearWindow();
void setWindowAttribute(int attribute);

// Current output and input. A line read from the keyboard is typed in the
// set names are in (UTF-8 in a UTF-8 locale).
bool writeText(std::string_view text);
std::optional<Text> readLine();
std::optional<char> readChar();

// Names on the screen, shown in the set the host gives them in: a text that
// holds one, written at the cursor of the current window (whatever the
// current output); the columns a text takes; the end of a name that fits in
// `columns`, of whole characters. The last two only measure: no poll.
void writeName(std::string_view text);
std::size_t nameColumns(std::string_view text);
Text nameEnd(std::string_view name, std::size_t columns);

// The command tail after its options: a blank before each argument, the
// empty text without any; the bytes as the host gave them (UTF-8 stays UTF-8).
Text commandLine();
// The line and column the command line asks the program to start at.
std::optional<LineColumn> startPosition();

void pollKeyboard();

// Symbolic files.
Status openRead(SymbolicFile file, const Text& name);
// `lineEnds`: how the lines of a file end (a device always gets CR LF).
Status openWrite(SymbolicFile file, const Text& name, LineEnds lineEnds = LineEnds::crlf);
void selectInput(SymbolicFile file);
void selectOutput(SymbolicFile file);
void flushFile(SymbolicFile file);
void closeFile(SymbolicFile file);
bool endOfFile(SymbolicFile file);
bool fileExists(const Text& name);
// Standard input as `file`, for reading: a pipe or a file. A terminal is
// refused (its keys are the keyboard's), and so is a directory.
Status openStandardInput(SymbolicFile file);
// Whether standard input is a terminal (not a pipe or a file).
bool standardInputIsTerminal();
// The title under which the printouts from now on show in the print queue.
void namePrintout(const Text& title);
// readFileText, the whole file as a text with what was learnt of the file,
// and readFileTextStart, the same in two steps, are offered as
// runtime/files/FileText.h declares them.

// The operations below only place the cursor or tell how a file fared; they
// do not pass through pollKeyboard.
// The cursor to (row, column) of the current window.
void gotoXY(int row, int column);
// Why the last failed operation on `file` failed (ok when none failed).
Status lastFailure(SymbolicFile file);
// closeFile that tells whether everything written reached the file; on
// failure a file that existed under the name is as it was. On a device it
// reports as deviceStatus.
Status commitFile(SymbolicFile file);
// Held output of a device out now (the printer's job handed over), and why
// the device refused output, if it did.
Status deviceStatus(SymbolicFile file);

}  // namespace vorn
