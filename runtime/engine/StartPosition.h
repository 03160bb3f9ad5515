#pragma once
// Where a start position (the editor's +LINE[:COLUMN]) puts the cursor in a text.
#include <cstddef>

#include "runtime/engine/TextBuffer.h"
#include "runtime/services/CommandOptions.h"

namespace vorn {

// The start of line LINE (the last line, as Ctrl-G takes it, when the text
// has fewer), then COLUMN - 1 bytes on, but no further than the line's end.
// 0 counts as 1. The editor moves an offset inside a character to its start.
std::size_t startOffset(const TextBuffer& text, LineColumn start);

}  // namespace vorn
