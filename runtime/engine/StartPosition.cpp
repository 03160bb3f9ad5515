/*
 * Turns a line and column counted from 1 into a byte offset: column 9 on a line of 5 bytes gives
 * the line's end, 5 bytes on.
 */
#include "runtime/engine/StartPosition.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

std::size_t startOffset(const TextBuffer& text, LineColumn start) {
  std::uint64_t linesBefore = start.line > 0 ? start.line - 1 : 0;
  std::size_t lineStart = text.startOfLine(static_cast<std::size_t>(linesBefore));
  std::size_t lineEnd = text.lineEnd(lineStart);
  std::uint64_t bytesOn = start.column > 0 ? start.column - 1 : 0;
  return lineStart + static_cast<std::size_t>(std::min<std::uint64_t>(bytesOn, lineEnd - lineStart));
}

}  // namespace vorn
