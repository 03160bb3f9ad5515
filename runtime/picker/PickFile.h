#pragma once
#include <optional>

#include "runtime/core/Text.h"

namespace vorn {

// Lists the plain files of `directory` that match `mask` in the current
// window and lets the user select one. The name as listed; nothing on Esc or
// when no file matches.
std::optional<Text> pickFile(const Text& directory, const Text& mask);

}  // namespace vorn
