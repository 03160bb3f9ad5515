/*
 * Turns a line and column, both counted from 1, into a byte offset within the text.
 */
#include "vorned/StartPosition.h"

#include <algorithm>

namespace vorn {

std::size_t startOffset(std::string_view text, LineColumn start) {
  std::size_t lineStart = 0;
  for (std::uint64_t line = 1; line < start.line; ++line) {
    std::size_t lineFeed = text.find('\n', lineStart);
    if (lineFeed == std::string_view::npos) break;
    lineStart = lineFeed + 1;
  }
  std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
  std::uint64_t bytesOn = start.column > 0 ? start.column - 1 : 0;
  return lineStart + static_cast<std::size_t>(std::min<std::uint64_t>(bytesOn, lineEnd - lineStart));
}

}  // namespace vorn
