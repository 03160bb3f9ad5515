#pragma once
#include <vector>

#include "runtime/core/Text.h"

namespace vorn {

// The paths under which a file picked from the listing of `directory` may be
// read, in the order to try them.
std::vector<Text> buildPickedPath(const Text& directory, const Text& pickedName);

}  // namespace vorn
