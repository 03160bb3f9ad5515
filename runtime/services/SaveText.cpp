#include "runtime/services/SaveText.h"

#include "runtime/host/HostNames.h"
#include "runtime/services/Platform.h"
#include "runtime/services/Services.h"

namespace vorn {

namespace {

// A text held as pieces, written through the save's file.
class SaveOutput : public PieceWriter {
 public:
  bool text(std::string_view bytes) override { return writeText(bytes); }
  bool fileBytes(int fd, std::uint64_t offset, std::uint64_t length) override {
    return platform().files.writeFileBytes(fd, offset, length);
  }
};

}  // namespace

SaveOutcome saveText(const Text& name, TextParts text, LineEnds lineEnds, const FileOrigin* asRead) {
  pollKeyboard();
  if (asRead) {
    if (ReplaceRisk risk = replaceRisk(name, *asRead); risk != ReplaceRisk::none) return {{}, risk, {}};
  }
  bool device = host::deviceNamed(name) != host::Device::none;
  // A save in place over the file the pieces are read from would pull the
  // text from under them.
  if (text.pieces && !device) {
    if (Status kept = text.pieces->keepReadableThrough(host::hostPath(name)); !kept.ok()) return {kept, {}, {}};
  }
  if (Status opened = openWrite(SymbolicFile::savefid, name, lineEnds); !opened.ok()) return {opened, {}, {}};
  selectOutput(SymbolicFile::savefid);
  if (text.pieces) {
    SaveOutput out;
    // A device takes CR LF whatever the text's form.
    Status written = text.pieces->writeTo(out, device ? LineEnds::crlf : lineEnds);
    if (!written.ok() && lastFailure(SymbolicFile::savefid).ok()) {
      // The text could not be read whole: the file keeps its old content.
      platform().files.abandonFile(SymbolicFile::savefid);
      selectOutput(SymbolicFile::screen);
      return {written, {}, {}};
    }
  } else if (writeText(text.first)) {
    // A refused write is kept: completing the file then fails with its reason.
    // The editor's text in its two parts, never joined first.
    writeText(text.second);
  }
  // Completing the file, not just closing it, tells whether it reached the disk.
  Status committed = commitFile(SymbolicFile::savefid);
  selectOutput(SymbolicFile::screen);
  if (!committed.ok()) return {committed, {}, {}};
  return {{}, {}, originNow(name)};
}

}  // namespace vorn
