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
  int endCode = 0;  // 0: F10, 1: Esc
};

// Called when the program is stopped from outside (a signal, the end of the
// input) while the run goes on, with the text as it stands; the editor
// program uses it to keep an unsaved text.
using InterruptHook = std::function<void(const Text& text)>;

// Runs the engine on the platform's screen and keyboard.
EditResult editText(const Text& text, const Text& title, const Text& fileName, const Text& message,
                    std::size_t cursorOffset, const Text& helpFileName, const InterruptHook& onInterrupt = {});

}  // namespace vorn
