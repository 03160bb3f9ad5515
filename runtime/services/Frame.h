#pragma once
// The program frame: sets up the terminal, the screen (whole screen current,
// attribute 7), the keyboard and the symbolic files, runs the entry operation
// once and, however it ends, writes out held output, closes files and gives
// the terminal back. A break shows "\nProgram interrupted\n\n"; a run-time
// error its number and text and "Press the SPACE bar" before that. Without a
// controlling terminal it says so on standard error and returns non-zero
// before touching any file.
#include "runtime/core/ProgramStop.h"

namespace vorn {

struct FrameOptions {
  bool synchronizedOutput = false;  // the editor's repaints wrapped in synchronized updates
};

int runProgram(int argc, char** argv, void (*entry)(), FrameOptions options);

// The end of a stopped program on the platform in use: the break message, or
// the run-time error report and its key wait. Used by runProgram and tests.
void reportStop(const ProgramStop& stop);

}  // namespace vorn
