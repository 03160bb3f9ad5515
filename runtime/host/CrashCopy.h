#pragma once
// The last copy of a changed text, written from a crash handler, where only
// async-signal-safe calls may be made: nothing is allocated or locked, the
// names are prepared in advance, and the text is read where it lies at the
// moment of the crash (up to two pieces, as a gap buffer holds it). The file
// is made as writePrivateTextFile makes it (a new file, mode 0600, never
// through a link, LF as CR LF), under the first of the names that is free.
#include <string>
#include <string_view>
#include <vector>

namespace vorn::host {

struct TextPieces {
  std::string_view first;
  std::string_view second;
};

// Where the text lies: `pieces(owner)` must only read memory.
struct CrashSource {
  TextPieces (*pieces)(const void* owner) = nullptr;
  const void* owner = nullptr;
};

// `original` (the text as loaded, which is not copied: it must outlive the
// preparation) is never written; `names` are tried in order.
void prepareCrashCopy(std::vector<std::string> names, std::string_view original);
void setCrashSource(CrashSource source);  // a default CrashSource: none
void clearCrashCopy();

// For the crash handler: writes the text if a source is set and it differs
// from the original.
void writeCrashCopy();

}  // namespace vorn::host
