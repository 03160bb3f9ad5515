#pragma once
// The ways a program stops before its entry operation returns. Thrown by the
// run-time services, caught only by the program frame (runProgram).
#include <string_view>

namespace vorn {

// Run-time error numbers and their texts: one list, one table.
enum RuntimeErrorNumber : int {
  windowInvalid = 1000,     // off the screen, framed and under 3x3, or a bad number
  outOfMemory = 1001,
  fileAlreadyOpen = 1010,
  fileNotOpenForInput = 1011,
  fileNotOpenForOutput = 1012,
};

std::string_view runtimeErrorText(int number);

struct ProgramStop {
  enum class Reason {
    breakKey,      // Ctrl-C or SIGINT: "\nProgram interrupted\n\n"
    runtimeError,  // `number` is the error number
    signal,        // SIGTERM, SIGHUP, SIGQUIT: `number` is the signal
    inputClosed,   // the terminal went away
  };
  Reason reason;
  int number = 0;
};

[[noreturn]] void raiseRuntimeError(int number);

// True for the stops that end the program from outside (a signal, the
// terminal gone): the ones during which an unsaved text is kept.
bool stopsFromOutside(const ProgramStop& stop);

}  // namespace vorn
