#pragma once
#include "runtime/core/Text.h"
#include "runtime/services/ProgramOutcome.h"

namespace vorn {

// The print program's entry operation: the named file, or standard input
// for "-" alone or no name while standard input is no terminal.
ProgramOutcome printMain();
// Prints the file, or reports that it cannot be opened. The name is used as
// given; the screen and the print queue show it in upper case.
ProgramOutcome printFile(const Text& givenName);

}  // namespace vorn
