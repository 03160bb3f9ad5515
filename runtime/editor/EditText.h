#pragma once
// The full-screen editor engine, run in the current window: the first row of
// its interior is the title line, the rest shows the text; the status line
// (screen row 24) shows the key summary and gets its content back afterwards.
#include <cstddef>
#include <functional>

#include "runtime/core/Text.h"
#include "runtime/editor/EngineWindows.h"

namespace vorn {

struct EditResult {
  Text text;
  int endCode = 0;       // 0: F10, 1: Esc
  bool changed = false;  // the text differs from the one the run was given
};

// Called when the program is stopped from outside (a signal, the end of the
// input) while the run goes on, with the text as it stands and whether it
// differs from the one the run was given; the editor program uses it to keep
// an unsaved text.
using InterruptHook = std::function<void(TextParts text, bool changed)>;

// Runs the engine on the platform's screen and keyboard. The text is taken
// over (not copied) and handed back in the result.
EditResult editText(Text text, const Text& title, const Text& fileName, const Text& message,
                    std::size_t cursorOffset, const Text& helpFileName, const InterruptHook& onInterrupt = {});

}  // namespace vorn
