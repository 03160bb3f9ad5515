/*
 * Holds the texts for the run-time error numbers and the throw that stops a program with one.
 */
#include "runtime/core/ProgramStop.h"

namespace vorn {

std::string_view runtimeErrorText(int number) {
  switch (number) {
    case windowInvalid: return "Window does not fit on the screen";
    case outOfMemory: return "Not enough memory";
    case fileAlreadyOpen: return "File already open";
    case fileNotOpenForInput: return "File not open for input";
    case fileNotOpenForOutput: return "File not open for output";
  }
  // A number without a text of its own gets this general one, so the lookup has no failure case.
  return "Run-time error";
}

void raiseRuntimeError(int number) { throw ProgramStop{ProgramStop::Reason::runtimeError, number}; }

// A break key and a run-time error give false.
bool stopsFromOutside(const ProgramStop& stop) {
  return stop.reason == ProgramStop::Reason::signal || stop.reason == ProgramStop::Reason::inputClosed;
}

}  // namespace vorn
