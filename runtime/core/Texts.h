#pragma once
// The text helpers both programs use. Every result is a new value.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/Text.h"

namespace vorn {

Text toUpperCase(std::string_view text);
Text charToString(char c);
Text concatStrings(std::string_view first, std::string_view second);

// The first `count` bytes and the rest; fails when the text is shorter.
std::optional<std::pair<Text, Text>> frontString(std::size_t count, std::string_view text);

// The first byte and the rest; fails on the empty text.
std::optional<std::pair<char, Text>> splitFirstChar(std::string_view text);

// Removes leading blanks (code 32 only).
Text stripLeadingBlanks(std::string_view text);

// The text in lines of at most `width` bytes, each broken at its last blank
// that fits (the blank itself goes); only a word longer than a line is cut.
std::vector<Text> breakAtBlanks(std::string_view text, std::size_t width);

}  // namespace vorn
