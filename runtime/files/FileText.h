#pragma once
// A text read whole from a file, with what reading learnt of the file, so
// that a later save under the same name can tell what it would replace.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"
#include "runtime/core/Text.h"
#include "runtime/core/TextSource.h"
#include "runtime/host/FileIdentity.h"
#include "runtime/host/ReadWholeText.h"

namespace vorn {

struct FileOrigin {
  // The file as it was read; nothing for a text that came from no file.
  std::optional<host::FileIdentity> file;
  // How many bytes followed the Ctrl-Z where the text ended; 0 when they
  // were only line ends and Ctrl-Zs (old files end with one).
  std::uint64_t bytesAfterCtrlZ = 0;
  // How the lines of the file read end (a file mixing both forms counts as
  // CR LF); nothing when it had no line end, or no file was read.
  std::optional<LineEnds> lineEnds;
};

struct FileText {
  Text text;
  FileOrigin origin;
};

// The whole file as a text: the CR of each CR LF line end dropped (every CR
// of a file that mixes CR LF and LF), ending at the first Ctrl-Z, every other
// byte kept (0 included), of any length. Fails for a name that is not a
// readable regular file (device names included) and when a read fails.
// The text's storage has `readTextRoom` bytes spare: the editor's first gap
// fits in it, so that the editor takes the text over without a copy.
inline constexpr std::size_t readTextRoom = 64 * 1024;
Result<FileText> readFileText(const Text& name);

// What is left to read of a file whose start was read as a text.
class FileRest {
 public:
  FileRest() = default;  // nothing left
  // `held`: the start's last bytes, kept back to go before the rest.
  FileRest(host::WholeTextReader reader, Text held) : reader_(std::move(reader)), held_(std::move(held)) {}
  bool pending() const { return reader_.has_value(); }
  // Reads the rest onto `text`, the start as it was read, and notes in
  // `origin` what followed the Ctrl-Z and how the lines end; a failed read
  // leaves the text of no use. Nothing is left to read afterwards.
  Status readOnto(Text& text, FileOrigin& origin);

 private:
  std::optional<host::WholeTextReader> reader_;
  Text held_;
};

// The file read as readFileText does, but only as far as a first screen
// needs (`startBytes` of the file; all of it when shorter): `rest` reads the
// others later onto the same text. A start ends at a whole character: the
// bytes of a UTF-8 character the rest completes wait for it, so that the
// start's character set is the one its characters tell, and so does a last
// CR, which the rest may make a line end. The start's line ends are those it
// has (the rest may show that the file mixes the forms: its text then loses
// the CRs the start kept). Fails as readFileText does.
// A file longer than `readWholeUpTo` is not read into memory at all: its
// text comes as a TextSource (`source`, with `read.text` empty and the rest
// pending in the source), read a block at a time while the editor runs; what
// follows a Ctrl-Z and how the lines end are known once the source has read
// it to its end. At 32 MB a file is read whole in about 20 ms, before the
// first key, and costs its size in memory; a longer one would cost more of
// both than holding it as pieces.
struct FileTextStart {
  FileText read;
  FileRest rest;
  std::unique_ptr<TextSource> source;
};
inline constexpr std::size_t startBytes = 256 * 1024;
inline constexpr std::uint64_t readWholeUpTo = 32 * 1024 * 1024;
Result<FileTextStart> readFileTextStart(const Text& name, std::size_t bytes = startBytes,
                                        std::uint64_t wholeUpTo = readWholeUpTo);

// What replacing the file under `name` would lose.
enum class ReplaceRisk {
  none,        // the file is as read, or there is no regular file to lose
  changed,     // another program wrote to it or put another file in its place
  unread,      // a file is there that the text was not read from
  cutAtCtrlZ,  // the file goes on after the Ctrl-Z where the text ended
};
ReplaceRisk replaceRisk(const Text& name, const FileOrigin& asRead);

// The file under `name` as it is now (after a save, for the next one).
FileOrigin originNow(const Text& name);

}  // namespace vorn
