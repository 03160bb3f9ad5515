#pragma once
// The program frame: reads the command line's options (--help and --version
// print to standard output, a wrong option is said on standard error, all
// without a terminal), then sets up the terminal, the screen (whole screen
// current, attribute 7), the keyboard and the symbolic files, runs the entry
// operation once and, however it ends, writes out held output, closes files
// and gives the terminal back. A break shows "\nProgram interrupted\n\n"; a
// run-time error its number and text and "Press the SPACE bar" before that.
// Without a controlling terminal it says so on standard error and returns 1
// before touching any file.
//
// The exit status: the entry's outcome (0 done, 1 nothing done, 2 output
// refused), 130 after the break, 3 after a run-time error, 129 when the
// terminal went away (as a hang-up would end it); a signal that ends the
// program ends the process by that signal once the terminal is given back,
// so that the parent sees it (a shell reports 128 + its number).
#include <string_view>

#include "runtime/core/ProgramStop.h"
#include "runtime/services/ProgramOutcome.h"

namespace vorn {

struct FrameOptions {
  bool synchronizedOutput = false;  // the editor's repaints wrapped in synchronized updates
  bool takesStartPosition = false;  // +LINE[:COLUMN] is an option (the editor's)
  std::string_view usage;           // what --help prints
};

using ProgramEntry = ProgramOutcome (*)();

int runProgram(int argc, char** argv, ProgramEntry entry, FrameOptions options);

// The end of a stopped program on the platform in use: the break message, or
// the run-time error report and its key wait. Used by runProgram and tests.
void reportStop(const ProgramStop& stop);

}  // namespace vorn
