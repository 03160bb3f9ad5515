#pragma once
// The full-screen editor engine, run in the current window: the first row of
// its interior is the title line, the rest shows the text; the status line
// (the screen's bottom row) shows the key summary and gets its content back
// afterwards.
#include <cstddef>
#include <optional>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Text.h"
#include "runtime/engine/EditHooks.h"
#include "runtime/engine/EditState.h"
#include "runtime/engine/EndCode.h"
#include "runtime/engine/EngineWindows.h"
#include "runtime/engine/HandedText.h"
#include "runtime/services/CommandOptions.h"

namespace vorn {

struct EditResult {
  Text text;
  EndCode endCode = EndCode::save;
  bool changed = false;  // the text differs from the one on disk
  LineEnds lineEnds = LineEnds::crlf;  // how its lines are to end in a file
};

// The same for a run on a kept state: the text comes back as the state's, to
// be handed to its next run.
struct KeptEditResult {
  HandedText text;
  EndCode endCode;
  bool changed;
  LineEnds lineEnds;  // how its lines are to end in a file
};

// Runs the engine on the platform's screen and keyboard, from a fresh state.
// The text is taken over (not copied) and handed back in the result.
EditResult editText(Text text, const Text& title, const Text& fileName, const Text& message,
                    std::size_t cursorOffset, const Text& helpFileName, const InterruptHook& onInterrupt = {});

// The same, going on from what `state` kept of the runs before on this text
// when `text` is the one its last run handed back. A `start` position puts
// the cursor there instead of at `cursorOffset`: a text held as pieces is
// read up to its line first, as Ctrl-G reads.
KeptEditResult editText(EditState& state, HandedText text, const Text& title, const Text& fileName,
                        const Text& message, std::size_t cursorOffset, const Text& helpFileName,
                        const EditHooks& hooks, std::optional<LineColumn> start = std::nullopt);

}  // namespace vorn
