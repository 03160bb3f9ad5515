#include "editor/SaveText.h"

#include "runtime/services/Services.h"

namespace vorn {

Status saveText(const Text& name, const Text& text) {
  pollKeyboard();
  if (!openWrite(SymbolicFile::savefid, name)) return lastFailure(SymbolicFile::savefid);
  selectOutput(SymbolicFile::savefid);
  // A refused write is kept: completing the file then fails with its reason.
  writeText(text);
  // Completing the file, not just closing it, tells whether it reached the disk.
  Status committed = commitFile(SymbolicFile::savefid);
  selectOutput(SymbolicFile::screen);
  return committed;
}

}  // namespace vorn
