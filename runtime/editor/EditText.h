#pragma once
// The full-screen editor engine, run in the current window: the first row of
// its interior is the title line, the rest shows the text; the status line
// (screen row 24) shows the key summary and gets its content back afterwards.
#include <cstddef>
#include <functional>

#include "runtime/core/Text.h"

namespace vorn {

struct EditResult {
  Text text;
  int endCode = 0;  // 0: F10, 1: Esc
};

EditResult editText(const Text& text, const Text& title, const Text& fileName, const Text& message,
                    std::size_t cursorOffset, const Text& helpFileName);

// Called when the program is stopped by a signal while editText runs, with the
// text as it stands and whether it differs from the text the run began with;
// the editor program uses it to keep an unsaved text. Set to nothing: no call.
void setEditInterruptHook(std::function<void(const Text& text, bool changed)> hook);

}  // namespace vorn
