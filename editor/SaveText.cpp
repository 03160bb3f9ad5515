#include "editor/SaveText.h"

#include "runtime/services/Platform.h"
#include "runtime/services/Services.h"

namespace vorn {

bool saveText(const Text& name, const Text& text, std::string& reason) {
  pollKeyboard();
  if (!openWrite(SymbolicFile::savefid, name)) {
    reason = platform().files.lastError(SymbolicFile::savefid);
    return false;
  }
  selectOutput(SymbolicFile::savefid);
  bool written = writeText(text);
  std::string writeReason = written ? "" : platform().files.lastError(SymbolicFile::savefid);
  // Completing the file, not just closing it, tells whether it reached the disk.
  bool committed = platform().files.commitFile(SymbolicFile::savefid, reason);
  selectOutput(SymbolicFile::screen);
  if (!written && !writeReason.empty()) reason = writeReason;
  return written && committed;
}

}  // namespace vorn
