#pragma once
// What one character of UTF-8 shows as: each whole (a letter with its
// marks, an emoji sequence, a flag) in one cell, or two for a wide one. A
// character the terminal might measure otherwise than utf8proc does (one
// newer than the C library's width table, or unassigned) shows as stand-ins
// of its width in swapped colours, so that nothing after it moves; so do
// control characters and bytes that are no UTF-8, as their PC glyphs. The
// text of a file and every message, prompt and name take their glyphs here.
#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/terminal/Cell.h"

namespace vorn {

// What shows for a character that cannot: a lone combining mark, a wide
// character cut by the window's edge, a character measured otherwise.
inline constexpr char32_t standInGlyph = U'?';

// What one character shows as, in one or two cells.
struct Glyph {
  char32_t shown = ' ';  // a code page 437 byte when `pcByte`, else a Unicode scalar or a cluster's code
  bool pcByte = true;
  int width = 1;         // columns: 1, or 2 for a wide character
  bool control = false;  // set apart: shown in the colours swapped
  bool standIn = false;  // shown as `width` stand-ins
};

// Foreground and background swapped (grey on black becomes black on grey;
// brightness and blink are dropped, as the PC's reverse video does): how a
// control byte or a stand-in shows, so that it is not taken for the
// character its glyph looks like, and how a picked name shows.
// A C0 control or DEL.
constexpr bool isControlCode(char32_t c) { return c < 0x20 || c == 0x7F; }

constexpr std::uint8_t swappedColours(std::uint8_t attr) {
  return static_cast<std::uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

// The glyph of one character: a grapheme cluster of valid UTF-8, or one
// byte that is none.
Glyph utf8Glyph(std::string_view character);
// The same for a character of one code point, kept for the code points met
// last: every picture asks for the same ones again.
Glyph codePointGlyph(char32_t c);

// The cells a glyph shows in, in `attr` (swapped when it is set apart); the
// second only for a glyph two columns wide.
std::array<Cell, 2> glyphCells(const Glyph& glyph, std::uint8_t attr);

}  // namespace vorn
