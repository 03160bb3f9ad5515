#pragma once
// The units the editor engine counts the text in, each a type of its own so
// that one is never passed where another belongs: a byte offset into the
// text, a line number, a display column (tabs expanded). All count from 0.
// Positions on the screen and in a window are ScreenPos and WindowPos.
#include <compare>
#include <cstddef>
#include <ostream>

namespace vorn {

template <typename Unit>
struct TextCount {
  std::size_t value = 0;

  constexpr TextCount() = default;
  constexpr explicit TextCount(std::size_t v) : value(v) {}
  constexpr auto operator<=>(const TextCount&) const = default;

  constexpr TextCount operator+(std::size_t n) const { return TextCount(value + n); }
  constexpr TextCount operator-(std::size_t n) const { return TextCount(value - n); }
  // How many units lie from `earlier` up to this one.
  constexpr std::size_t operator-(TextCount earlier) const { return value - earlier.value; }

  friend std::ostream& operator<<(std::ostream& out, TextCount c) { return out << c.value; }
};

using TextOffset = TextCount<struct TextOffsetUnit>;
using LineNumber = TextCount<struct LineNumberUnit>;
using DisplayColumn = TextCount<struct DisplayColumnUnit>;

}  // namespace vorn
