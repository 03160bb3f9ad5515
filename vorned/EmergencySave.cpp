#include "vorned/EmergencySave.h"

#include "runtime/services/EmergencyCopy.h"

namespace vorn {

UnsavedTextKeeper::UnsavedTextKeeper(Text saveName) : saveName_(std::move(saveName)) { prepareCrashCopy(saveName_); }

UnsavedTextKeeper::~UnsavedTextKeeper() { clearCrashCopy(); }

void UnsavedTextKeeper::keep(TextParts text, LineEnds lineEnds, bool changedNow) const {
  if (!changedNow) return;
  // In an emergency nothing is left to try when no place takes the copy.
  (void)writeEmergencyCopy(saveName_, text, lineEnds);
}

}  // namespace vorn
