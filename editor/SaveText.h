#pragma once
#include "runtime/core/Status.h"
#include "runtime/core/Text.h"

namespace vorn {

// Writes the text through savefid under `name` (each line feed as CR LF) and
// makes the screen the output again. On failure the reason is the system's
// words and a file that existed under the name is as it was.
Status saveText(const Text& name, const Text& text);

}  // namespace vorn
