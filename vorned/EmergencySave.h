#pragma once
// Keeping an unsaved text when the program is stopped from outside (hang-up,
// termination, the terminal gone): it is written, as a save would write it,
// to the emergency copy of its save name (writeEmergencyCopy: a new file
// beside it, else in the home directory, readable by the owner only).
#include <new>

#include "runtime/core/LineEnds.h"
#include "runtime/core/ProgramStop.h"
#include "runtime/core/Text.h"

namespace vorn {

// One editor session on a text as loaded: while it lives, a stop from outside
// or running out of memory inside the editor engine, or anything that ends
// the program inside a step run through `around` (the break key included: it
// ends a stalled save to a device), keeps the text if it differs from the one
// loaded or saved last. The editor says whether it does, so that the text on disk need not be
// kept here.
class UnsavedTextKeeper {
 public:
  // A crash meanwhile writes a changed text too, as far as a crash handler
  // can (see prepareCrashCopy).
  explicit UnsavedTextKeeper(Text saveName);
  ~UnsavedTextKeeper();
  UnsavedTextKeeper(const UnsavedTextKeeper&) = delete;
  UnsavedTextKeeper& operator=(const UnsavedTextKeeper&) = delete;

  // Runs `step`, which shows windows over `text` outside the engine.
  template <class Step>
  auto around(TextParts text, Step step) -> decltype(step()) {
    try {
      return step();
    } catch (const ProgramStop&) {
      keep(text, lineEnds_, changed_);
      throw;
    } catch (const std::bad_alloc&) {
      keep(text, lineEnds_, changed_);
      throw;
    }
  }

  // An editor run ended; `changed`: it left the text different from the one
  // on disk (the editor keeps its history from run to run, so the last run
  // knows), to be saved with `lineEnds`.
  void runEnded(bool changed, LineEnds lineEnds) {
    changed_ = changed;
    lineEnds_ = lineEnds;
  }

  // Writes `text`, its lines ending as `lineEnds` says, to an emergency file
  // when `changedNow` (the engine's interrupt hook) says it differs from the
  // one on disk.
  void keep(TextParts text, LineEnds lineEnds, bool changedNow) const;

 private:
  Text saveName_;
  bool changed_ = false;
  LineEnds lineEnds_ = LineEnds::crlf;
};

}  // namespace vorn
