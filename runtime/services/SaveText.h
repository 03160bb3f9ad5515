#pragma once
// The save of a text under a name, the one way the editor program writes a
// text to a file or device (a save under a typed name, under the name the
// text came from, and a save that stays in the editor alike).
#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"
#include "runtime/core/Text.h"
#include "runtime/files/FileText.h"

namespace vorn {

struct SaveOutcome {
  Status status;                         // written, or the system's reason
  ReplaceRisk risk = ReplaceRisk::none;  // not none: nothing was written
  FileOrigin saved;                      // the file as written, for the next save
};

// Writes the text through savefid under `name` (each line feed as `lineEnds`
// says, as CR LF on a device) and makes the screen the output again; on
// failure a file that existed under the name is as it was. Given `asRead` (a
// save under the name the text came from), nothing is written when that
// would lose what the file holds beyond the text: the outcome's risk says
// why, so that the user can be asked before the text is saved again without
// it.
SaveOutcome saveText(const Text& name, TextParts text, LineEnds lineEnds, const FileOrigin* asRead = nullptr);

}  // namespace vorn
