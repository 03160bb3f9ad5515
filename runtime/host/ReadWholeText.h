#pragma once
// A regular file read whole as a text, in one pass straight into the text's
// own storage: the bytes up to the first Ctrl-Z, every CR dropped. The
// storage keeps `room` bytes spare after the text, so that an editor taking
// the text over can insert without copying it. A read error fails the whole
// text: a text cut short would be saved over the rest of the file.
#include <cstddef>
#include <string>

#include "runtime/core/Status.h"

namespace vorn::host {

Result<std::string> readWholeText(const std::string& hostPath, std::size_t room);

}  // namespace vorn::host
