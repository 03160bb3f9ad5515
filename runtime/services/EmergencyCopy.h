#pragma once
// What the editor program needs to keep a text in an emergency (stopped from
// outside with unsaved work): where the file of its save name is, how long a
// name beside it may be, the home directory, and the copy's own file. The
// names tried are the program's choice; these work on host paths.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Status.h"
#include "runtime/core/Text.h"

namespace vorn {

// The host path of the file a save under `saveName` writes; for a device or
// a name without a file part, "VORNED" in the directory meant.
std::string emergencyCopyPath(const Text& saveName);

// The longest name, in bytes, the system takes in `directory`.
std::size_t longestNameIn(const std::string& directory);

// HOME, else the user's entry in the password file; empty when neither says.
std::string homeDirectory();

// Writes `text` as a save would (each LF as CR LF), synced, to a new file at
// `hostPath` only its owner may read; never over an entry that is there (the
// failure's error number is then EEXIST).
Status writeEmergencyCopy(const std::string& hostPath, TextParts text);

// While a text is edited, a crash writes it, if the editor says it changed,
// to the first of `names` that is free, with the calls a crash handler may
// make.
void prepareCrashCopy(std::vector<std::string> names);
void clearCrashCopy();

}  // namespace vorn
