#pragma once
#include <array>
#include <bit>
#include <cstdint>

namespace vorn {

// Tab stops stand at every 8th column, on the screen and in the editor alike.
inline constexpr int tabWidth = 8;

// One character cell as on the PC text screen: a code page 437 byte and an
// attribute (bits 0-3 foreground, 4-6 background, 7 blink). A character
// beyond the PC's glyphs is held instead of the byte: as its Unicode scalar,
// or, when it is a cluster of several code points, as the cluster's code
// (see ClusterTable). A wide one takes this cell (marked `wide`) and the next
// (marked `wideTail`). A half whose other half was overwritten shows as a
// stand-in.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  bool wideTail = false;  // the right half of the wide character in the cell before
  bool wide = false;      // the left half of a wide character
  char32_t unicode = 0;   // when not 0: shown instead of `ch` (a scalar or a cluster's code)
  // The fields fill the cell's eight bytes without a gap, so two cells are
  // equal when their bytes are: one comparison, as every frame compares
  // thousands of them.
  bool operator==(const Cell& other) const {
    return std::bit_cast<std::uint64_t>(*this) == std::bit_cast<std::uint64_t>(other);
  }
};
static_assert(sizeof(Cell) == sizeof(std::uint64_t));

// A position on the screen, from (0, 0) at the top left.
struct ScreenPos {
  int row = 0;
  int col = 0;
  bool operator==(const ScreenPos&) const = default;
};

// A position relative to the top left of a rectangle (a window's interior,
// the editor's text area), from (0, 0).
struct WindowPos {
  int row = 0;
  int col = 0;
  bool operator==(const WindowPos&) const = default;
};

}  // namespace vorn
