#pragma once
// A regular file read whole as a text, in one pass straight into the text's
// own storage: the bytes up to the first Ctrl-Z, every CR dropped. The
// storage keeps `room` bytes spare after the text, so that an editor taking
// the text over can insert without copying it. A read error fails the whole
// text: a text cut short would be saved over the rest of the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/core/Status.h"
#include "runtime/host/FileIdentity.h"

namespace vorn::host {

struct WholeText {
  std::string text;
  // The file as it stood before reading (nothing when the system would not
  // say): a change while it is read shows.
  std::optional<FileIdentity> file;
  // How many bytes followed the Ctrl-Z; 0 when they were only line ends and
  // Ctrl-Zs (old files end with one).
  std::uint64_t bytesAfterCtrlZ = 0;
};

Result<WholeText> readWholeText(const std::string& hostPath, std::size_t room);

}  // namespace vorn::host
