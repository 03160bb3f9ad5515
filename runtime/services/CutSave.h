#pragma once
// What killed saves of a file left, sorted out before the file is opened:
// files of no use are removed without a word; a save cut short while the
// file held part of each text is returned, for the user to say which text
// the file is to hold (host/SaveLeftovers.h).
#include <vector>

#include "runtime/core/Status.h"
#include "runtime/core/Text.h"
#include "runtime/host/SaveLeftovers.h"

namespace vorn {

using host::CutSave;
using host::CutSaveText;

// For the file under `name`; nothing for a device.
std::vector<CutSave> clearSaveLeftovers(const Text& name);

// The file made to hold that text of the save whole, and its files removed;
// on failure the system's reason, and they stay.
Status finishCutSave(const CutSave& save, CutSaveText text);

}  // namespace vorn
