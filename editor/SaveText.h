#pragma once
#include <string>

#include "runtime/core/Text.h"

namespace vorn {

// Writes the text through savefid under `name` (each line feed as CR LF) and
// makes the screen the output again. On failure `reason` holds the system's
// words and a file that existed under the name is as it was.
bool saveText(const Text& name, const Text& text, std::string& reason);

}  // namespace vorn
