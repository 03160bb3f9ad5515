#pragma once
// What the program lends an editor run: the steps that belong to it, not to
// the engine.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Text.h"

namespace vorn {

// Called when the program is stopped from outside (a signal, the end of the
// input) or runs out of memory while the run goes on, with the text as it
// stands (valid for the call only), how its lines are to end in a file, and
// whether it differs from the one on disk (as loaded or saved last); the
// editor program uses it to keep an unsaved text.
using InterruptHook = std::function<void(TextParts text, LineEnds lineEnds, bool changed)>;

// Ctrl-S: saves the text as it stands under the program's save name, its
// lines ending as `lineEnds` says; false when it could not be saved (the hook
// has told the user why).
using SaveHook = std::function<bool(TextParts text, LineEnds lineEnds)>;

// What reading the rest of a text gave: the message for the status line
// (empty: none) and how the lines of the whole file end (none: it has no
// line end).
struct RestOfText {
  Text message;
  std::optional<LineEnds> lineEnds;
};

// Reads the rest of a text of which the run was given only the start, onto
// its end: the engine shows the start, then calls it before the first key.
// Nothing when the text could not be read whole (the run then ends at once
// with EndCode::unread).
using ReadRestHook = std::function<std::optional<RestOfText>(Text& text)>;

// Told once the file under a text held as pieces is read to its end, or
// the reading stopped: how many bytes followed its Ctrl-Z and how its lines
// end, for the program's record of the file; gives the message for the
// status line (empty: none).
using FileReadHook = std::function<Text(std::uint64_t bytesAfterCtrlZ, std::optional<LineEnds> lineEnds)>;

struct EditHooks {
  InterruptHook onInterrupt;
  SaveHook save;  // none: Ctrl-S does nothing
  ReadRestHook readRest;  // none: the run was given the whole text
  FileReadHook fileRead;  // none: nothing to tell
};

}  // namespace vorn
