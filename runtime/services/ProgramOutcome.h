#pragma once
// How a program's work ended, as its entry operation tells the frame; the
// frame makes it the exit status (the stops it catches have statuses of
// their own).
namespace vorn {

enum class ProgramOutcome {
  done,         // 0: the work was done
  nothingDone,  // 1: there was nothing to work on, or the user ended before any work
  refused,      // 2: the printer or a device refused the output
};

}  // namespace vorn
