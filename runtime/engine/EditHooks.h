#pragma once
// What the program lends an editor run: the steps that belong to it, not to
// the engine.
#include <functional>
#include <optional>
#include <string_view>

#include "runtime/core/Text.h"

namespace vorn {

// Called when the program is stopped from outside (a signal, the end of the
// input) or runs out of memory while the run goes on, with the text as it
// stands (valid for the call only) and whether it differs from the one on
// disk (as loaded or saved last); the editor program uses it to keep an
// unsaved text.
using InterruptHook = std::function<void(TextParts text, bool changed)>;

// Ctrl-S: saves the text as it stands under the program's save name; false
// when it could not be saved (the hook has told the user why).
using SaveHook = std::function<bool(TextParts text)>;

// Reads the rest of a text of which the run was given only the start, onto
// its end: the engine shows the start, then calls it before the first key.
// Nothing when the text could not be read whole (the run then ends at once
// with EndCode::unread); else the message for the status line (empty: none).
using ReadRestHook = std::function<std::optional<Text>(Text& text)>;

struct EditHooks {
  InterruptHook onInterrupt;
  SaveHook save;  // none: Ctrl-S does nothing
  ReadRestHook readRest;  // none: the run was given the whole text
};

}  // namespace vorn
