#pragma once
// Telling the user what a save under the name a text came from would lose,
// and asking before it does.
#include "runtime/core/Text.h"
#include "runtime/services/Services.h"

namespace vorn {

// Says over the editor why replacing the file `name` would lose something
// and asks; true when the user answered Y (or y).
bool confirmReplace(const Text& name, ReplaceRisk risk, const FileOrigin& asRead);

// The status line's message at the editor's start for a text that ended at a
// Ctrl-Z with more after it; empty otherwise.
Text ctrlZMessage(const FileOrigin& origin);

}  // namespace vorn
