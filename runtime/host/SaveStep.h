#pragma once
// The points of a save where a test can see what a kill leaves behind. The
// programs' saves pass each point doing nothing more; the tests' build of the
// editor (vorned-kill-in-save) links its own saveStepReached in place of the
// one in SaveStep.cpp, which kills the program at a point the test names.
#include <cstdint>

namespace vorn::host {

enum class SaveStep {
  copyingOldText,  // in place: the old text to its copy, `bytes` so far
  writingNewText,  // the new text to its temporary file, `bytes` so far
  newTextSynced,   // that file whole and synced, the saved file not yet touched
  copyingNewText,  // in place: the new text over the file, `bytes` so far
  fileWritten,     // in place: the file holds the new text, synced; its copies not yet removed
};

void saveStepReached(SaveStep step, std::uint64_t bytes);

}  // namespace vorn::host
