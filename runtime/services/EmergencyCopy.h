#pragma once
// Keeping a changed text in an emergency, by the name it would be saved
// under (runtime/host/EmergencyFile.h tells where the copy goes). The program
// writes the copy itself when it is stopped from outside; after a crash the
// crash handler writes it, from names prepared in advance and from the text
// where the editor engine holds it.
#include <string>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"
#include "runtime/core/Text.h"
#include "runtime/host/CrashCopy.h"

namespace vorn {

// Writes `text` to a new emergency file of `saveName`, its lines ending as
// `lineEnds` says: the path written, or why no place took it.
Result<std::string> writeEmergencyCopy(const Text& saveName, TextParts text, LineEnds lineEnds);

// From now until clearCrashCopy, a crash writes the text of the crash source
// under the first free of the emergency names of `saveName` (the first few
// of each place), if the source says the text changed.
void prepareCrashCopy(const Text& saveName);
void clearCrashCopy();

// Where a crash finds the text being edited (the engine's buffer while it
// runs); a default CrashSource: nowhere.
void crashCopyFrom(host::CrashSource source);

}  // namespace vorn
