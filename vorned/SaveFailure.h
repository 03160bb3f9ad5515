#pragma once
#include <string>

#include "runtime/core/Text.h"

namespace vorn {

// Says over the editor that the text could not be saved under `name` and
// why, and waits for a key; the screen under it is restored afterwards.
void reportSaveFailure(const Text& name, const std::string& reason);

}  // namespace vorn
