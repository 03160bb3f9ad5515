#pragma once
// The one table between code page 437 bytes and Unicode. The terminal shows
// every byte through it, names cross to the host through it, and UTF-8 input
// comes back through it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::cp437 {

// The glyph of a byte: 0x00 is a blank, 0x01-0x1F and 0x7F are the PC's
// graphic characters (never a control code), 0x80-0xFF the upper half.
char32_t toUnicode(std::uint8_t byte);

// The byte whose glyph is `c`. Code points 0x01-0x1F and 0x7F map to the byte
// of the same value; characters the code page lacks give nothing.
std::optional<std::uint8_t> fromUnicode(char32_t c);

// A printable ASCII stand-in for terminals without UTF-8 (never 0x00-0x1F,
// 0x7F or 0x80-0xFF).
char asciiFallback(std::uint8_t byte);

void appendUtf8(std::string& out, char32_t c);

// The length of the UTF-8 sequence at the start of `utf8`, its code point in
// `c`; 0 when the bytes there are no valid, shortest-form sequence or not all
// of it is there.
std::size_t decodeUtf8(std::string_view utf8, char32_t& c);

// Code page 437 bytes to UTF-8, every byte as the glyph the PC shows for it
// (0x01 as a smiling face): names handed to the host and the print queue.
std::string toUtf8AsGlyphs(std::string_view bytes);
// Code page 437 bytes to UTF-8, ASCII and its control bytes as themselves
// (tabs and line feeds keep their meaning), the upper half as the characters
// the PC shows: a text moving into the UTF-8 set.
std::string toUtf8KeepingControls(std::string_view bytes);

// UTF-8 to code page 437 (the command line, directory entries). Characters
// the code page lacks and bytes that are not valid UTF-8 are kept as they are,
// byte for byte.
std::string fromUtf8(std::string_view utf8);

// UTF-8 pasted into a code page 437 text: what the code page lacks, bytes
// that are not valid UTF-8, and NUL are left out, and `omitted` counts them.
std::string fromUtf8Pasted(std::string_view utf8, std::size_t& omitted);

// a-z and the accented letters to capitals, as the PC's upper-case table does
// (letters whose capital the code page lacks lose their accent).
std::uint8_t toUpper(std::uint8_t byte);

}  // namespace vorn::cp437
