#pragma once
// A new file only its owner may read, for a copy of a text kept in an
// emergency: created only under a name no entry has (never over a file, never
// through a symbolic link: EEXIST), mode 0600, written in text mode (each LF
// as `lineEnds` says) and synced. A file that cannot be written whole is
// removed again.
#include <string>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"
#include "runtime/core/Text.h"

namespace vorn::host {

Status writePrivateTextFile(const std::string& hostPath, TextParts text, LineEnds lineEnds);

}  // namespace vorn::host
