#pragma once
// The last copy of a changed text, written from a crash handler, where only
// async-signal-safe calls may be made: nothing is allocated or locked, the
// names are prepared in advance, and the text is read where it lies at the
// moment of the crash (up to two pieces, as a gap buffer holds it, or the
// pieces of a text held over its file, read with pread). The file
// is made as writePrivateTextFile makes it (a new file, mode 0600, never
// through a link, the text's line ends), under the first of the names that is
// free.
#include <string>
#include <vector>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Text.h"

namespace vorn::host {

// Where the text lies, whether it differs from the one on disk and how its
// lines end: each must only read memory.
struct CrashSource {
  TextParts (*parts)(const void* owner) = nullptr;
  bool (*changed)(const void* owner) = nullptr;
  const void* owner = nullptr;
  LineEnds (*lineEnds)(const void* owner) = nullptr;  // none: CR LF
};

// The names tried, in order; none: no copy is written.
void setCrashCopyNames(std::vector<std::string> names);
void setCrashSource(CrashSource source);  // a default CrashSource: none

// For the crash handler: writes the text if a source is set and says it
// changed.
void writeCrashCopy();

}  // namespace vorn::host
