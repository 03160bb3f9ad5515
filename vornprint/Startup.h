#pragma once
#include "runtime/core/Text.h"

namespace vorn {

// The print program's entry operation.
void printMain();
// Prints the file, or reports that it cannot be opened.
bool printFile(const Text& givenName);

}  // namespace vorn
