#pragma once
// Where a changed text is kept in an emergency (the program stopped from
// outside with unsaved work, or crashed): a new file beside the file of its
// save name, "<name>.save", or ".save1", ".save2" ... while those names are
// taken, else under the same name in the home directory; a name too long for
// its directory is shortened to fit. The file is written as
// writePrivateTextFile writes it: readable by its owner only, never over an
// entry that is there.
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"
#include "runtime/core/Text.h"

namespace vorn::host {

// The host path of the file a save under `saveName` writes; for a device or
// a name without a file part, "VORNED" in the directory meant.
std::string emergencyCopyPath(const Text& saveName);

// HOME, else the user's entry in the password file; empty when neither says.
std::string homeDirectory();

// Emergency name `number` of the file at host path `path`, in the order they
// are tried: "<path>.save" for 0, then "<path>.save1", "<path>.save2" ...
// without end. When the name with its ending would be longer than
// `longestName` bytes, the middle of the name gives way to a "~": its start
// and its last bytes (the extension) stay, cut between whole characters.
std::string emergencyName(const std::string& path, unsigned number, std::size_t longestName);

// Writes `text`, its lines ending as `lineEnds` says, under the first free
// emergency name beside `path`, then in `homeDirectory` under the same base
// name (shortened by the same rule to fit there). The path written, or why
// the last place refused.
Result<std::string> writeEmergencyFile(const std::string& path, TextParts text, LineEnds lineEnds,
                                       const std::string& homeDirectory);

// The names a crash handler tries for `path`, in order: it can neither count
// on without end nor tell why a name was refused, so the first few of each
// place, beside the file, then in `homeDirectory`.
std::vector<std::string> crashCopyNames(const std::string& path, const std::string& homeDirectory);

}  // namespace vorn::host
