#pragma once
#include "runtime/core/Text.h"

namespace vorn {

// An answer at the "Filename:" prompt that keeps the save name: the empty
// text or 1 to 22 blanks, and nothing else (23 blanks are a name).
bool isBlankAnswer(const Text& typedName);

}  // namespace vorn
