#pragma once
// The text helpers both programs use. Every result is a new value.
#include <string_view>
#include <vector>

#include "runtime/core/Text.h"

namespace vorn {

// a-z to capitals; in a text that is not valid UTF-8 (a PC-set text) the PC's
// accented letters too. A UTF-8 text keeps its other bytes as they are.
Text toUpperCase(std::string_view text);
Text charToString(char c);

// Removes leading blanks (code 32 only).
Text stripLeadingBlanks(std::string_view text);

// The text in lines of at most `width` bytes, each broken at its last blank
// that fits (the blank itself goes); only a word longer than a line is cut.
std::vector<Text> breakAtBlanks(std::string_view text, std::size_t width);

}  // namespace vorn
