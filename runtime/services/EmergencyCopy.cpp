/*
 * Joins the host layer's emergency names and home directory to its two ways of keeping a text:
 * written at once, or left to a crash with names and source set beforehand.
 */
#include "runtime/services/EmergencyCopy.h"

#include "runtime/host/EmergencyFile.h"

namespace vorn {

Result<std::string> writeEmergencyCopy(const Text& saveName, TextParts text, LineEnds lineEnds) {
  return host::writeEmergencyFile(host::emergencyCopyPath(saveName), text, lineEnds, host::homeDirectory());
}

void prepareCrashCopy(const Text& saveName) {
  host::setCrashCopyNames(host::crashCopyNames(host::emergencyCopyPath(saveName), host::homeDirectory()));
}

void clearCrashCopy() {
  host::setCrashCopyNames({});
  host::setCrashSource({});
}

void crashCopyFrom(host::CrashSource source) { host::setCrashSource(source); }

}  // namespace vorn
