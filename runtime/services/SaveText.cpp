#include "runtime/services/SaveText.h"

#include "runtime/services/Services.h"

namespace vorn {

SaveOutcome saveText(const Text& name, TextParts text, LineEnds lineEnds, const FileOrigin* asRead) {
  pollKeyboard();
  if (asRead) {
    if (ReplaceRisk risk = replaceRisk(name, *asRead); risk != ReplaceRisk::none) return {{}, risk, {}};
  }
  if (Status opened = openWrite(SymbolicFile::savefid, name, lineEnds); !opened.ok()) return {opened, {}, {}};
  selectOutput(SymbolicFile::savefid);
  // A refused write is kept: completing the file then fails with its reason.
  // The editor's text in its two parts, never joined first.
  if (writeText(text.first)) writeText(text.second);
  // Completing the file, not just closing it, tells whether it reached the disk.
  Status committed = commitFile(SymbolicFile::savefid);
  selectOutput(SymbolicFile::screen);
  if (!committed.ok()) return {committed, {}, {}};
  return {{}, {}, originNow(name)};
}

}  // namespace vorn
