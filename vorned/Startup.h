#pragma once
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/services/CommandOptions.h"
#include "runtime/services/ProgramOutcome.h"

namespace vorn {

// The editor program's entry operation.
ProgramOutcome editorMain();
// Missing argument, existing file, or the missing-file menu. The name is
// used as given (the title line and the menu show it in upper case); `start`
// places the cursor in a file opened under a given name.
ProgramOutcome openNamedFile(const Text& givenName, std::optional<LineColumn> start);

}  // namespace vorn
