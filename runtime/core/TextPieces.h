#pragma once
// A text too long to be held in memory, as it writes itself: in runs, each
// either bytes of the text in memory (lines ending in LF alone, given their
// form by the writer) or bytes of a file that are already what the output
// must hold, so that the writer can have the kernel copy them.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"

namespace vorn {

class PieceWriter {
 public:
  virtual ~PieceWriter() = default;
  // Text, each LF still to become the output's line end; false when refused.
  virtual bool text(std::string_view bytes) = 0;
  // Bytes [offset, offset + length) of the file open on `fd`, as they are.
  virtual bool fileBytes(int fd, std::uint64_t offset, std::uint64_t length) = 0;
};

// How a crash handler is given the text: async-signal-safe, like the call.
using CrashTextWrite = bool (*)(void* context, std::string_view text);

class TextPieces {
 public:
  virtual ~TextPieces() = default;
  // The whole text to `out`, its lines to end as `form` says (file bytes are
  // given only where they are already in that form). A text whose file is
  // still being read is read to its end first. Fails, without writing the
  // rest, when part of the text can no longer be read as it was (the file was
  // changed by another program), unless `fillLost`: that part is then written
  // as the screen shows it. A reading stopped by such a change leaves the
  // text as far as it got, and that is what is written.
  virtual Status writeTo(PieceWriter& out, LineEnds form, bool fillLost = false) const = 0;
  // The text as far as it is known, in memory runs only, for a crash handler:
  // only reads memory and calls pread.
  virtual bool writeForCrash(CrashTextWrite write, void* context) const = 0;
  // Before a save to `hostPath`: a save that would write over the bytes the
  // text is read from moves the text to a private copy of them first.
  virtual Status keepReadableThrough(const std::string& hostPath) const = 0;
};

}  // namespace vorn
