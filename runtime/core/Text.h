#pragma once
// A text is a string of code page 437 bytes. Inside the programs lines end in a
// line feed alone; CR LF exists only at the file and printer edge.
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/core/TextPieces.h"

namespace vorn {

using Text = std::string;

// A text held in two parts, the second following the first (an editor's
// buffer on either side of its gap), written out without being joined; or,
// for a text too long for memory, as the pieces it writes itself in
// (`pieces` set, both parts empty).
struct TextParts {
  // Any text in one piece (a Text, a view, a literal) is one in one part.
  template <typename Whole>
    requires std::convertible_to<const Whole&, std::string_view>
  TextParts(const Whole& whole) : first(whole) {}
  TextParts(std::string_view firstPart, std::string_view secondPart) : first(firstPart), second(secondPart) {}
  explicit TextParts(const TextPieces& held) : pieces(&held) {}

  std::string_view first;
  std::string_view second;
  const TextPieces* pieces = nullptr;
};

}  // namespace vorn
