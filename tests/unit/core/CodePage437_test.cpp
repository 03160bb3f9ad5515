#include "runtime/core/CodePage437.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn::cp437 {
namespace {

// 0x7F to 0x9F, DEL and the C1 controls, count as one block; 0xA0, the no-break space that byte
// 0xFF shows as, falls just outside and passes as printable.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

TEST(CodePage437, EveryByteHasAPrintableGlyphThatMapsBack) {
  for (int b = 0; b < 256; ++b) {
    char32_t glyph = toUnicode(static_cast<std::uint8_t>(b));
    EXPECT_FALSE(isControl(glyph)) << "byte " << b;
    if (b == 0) continue;  // NUL shows as a blank, which is byte 0x20
    // Getting b back also proves that no two bytes from 1 to 255 share a glyph, since a shared one
    // could map back to only one of them.
    EXPECT_EQ(fromUnicode(glyph), b) << "byte " << b;
  }
}

TEST(CodePage437, SpotGlyphs) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  for (Case c : {Case{0x00, U' '}, Case{0x01, U'☺'}, Case{0x03, U'♥'}, Case{0x0A, U'◙'}, Case{0x1B, U'←'},
                 Case{0x1F, U'▼'}, Case{0x41, U'A'}, Case{0x7F, U'⌂'}, Case{0x80, U'Ç'}, Case{0x9B, U'¢'},
                 Case{0xB3, U'│'}, Case{0xC4, U'─'}, Case{0xC9, U'╔'}, Case{0xDA, U'┌'}, Case{0xDB, U'█'},
                 Case{0xE1, U'ß'}, Case{0xE3, U'π'}, Case{0xFE, U'■'}, Case{0xFF, U'\u00A0'}})
    EXPECT_EQ(toUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(CodePage437, ReverseLookup) {
  EXPECT_EQ(fromUnicode(U'a'), 'a');
  EXPECT_EQ(fromUnicode(0x0A), 0x0A);  // control code points stand for themselves
  EXPECT_EQ(fromUnicode(U'β'), 0xE1);  // look-alike of ß
  EXPECT_EQ(fromUnicode(U'€'), std::nullopt);
  EXPECT_EQ(fromUnicode(U'ő'), std::nullopt);
}

TEST(CodePage437, AsciiFallbackIsAlwaysPrintableAscii) {
  for (int b = 0; b < 256; ++b) {
    char c = asciiFallback(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(c, b);
    }
  }
  EXPECT_EQ(asciiFallback(0xC4), '-');
  EXPECT_EQ(asciiFallback(0xB3), '|');
  EXPECT_EQ(asciiFallback(0xDA), '+');
  EXPECT_EQ(asciiFallback(0x82), 'e');
}

TEST(CodePage437, Utf8RoundTrip) {
  std::string all;
  // Byte 0 is left out: its glyph is the blank, which maps back to 0x20, so it has no round trip.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(fromUtf8(toUtf8AsGlyphs(all)), all);
  EXPECT_EQ(toUtf8AsGlyphs("\x82t\x82"), "été");
  EXPECT_EQ(toUtf8AsGlyphs("\x01"), "☺");
  // A text keeps its control bytes; only the upper half becomes glyphs.
  EXPECT_EQ(toUtf8KeepingControls("\t\x01\x7f\x82\n"), "\t\x01\x7f" "é\n");
}

TEST(CodePage437, FromUtf8KeepsWhatItCannotConvertByteForByte) {
  struct Case {
    std::string in, out;
  };
  // Some literals are split after an escape because \x takes in every hex digit that follows, and
  // b is one.
  for (const Case& c : {
           Case{"plain", "plain"},
           Case{"caf\xC3\xA9", "caf\x82"},
           Case{"\xE2\x82\xAC", "\xE2\x82\xAC"},  // euro sign: not in the code page
           Case{"a\xFF" "b", "a\xFF" "b"},          // not UTF-8
           Case{"\xC3", "\xC3"},                  // cut short
           Case{"\xC0\xAF", "\xC0\xAF"},          // overlong slash
           Case{"\xED\xA0\x80", "\xED\xA0\x80"},  // surrogate
       })
    EXPECT_EQ(fromUtf8(c.in), c.out) << c.in;
}

TEST(CodePage437, AppendUtf8EncodesEveryLength) {
  std::string out;
  // These take one, two, three and four bytes; 0xD800 is a surrogate, which UTF-8 cannot encode,
  // so U+FFFD goes in its place.
  for (char32_t c : {U'A', U'é', U'─', U'😀', char32_t{0xD800}}) appendUtf8(out, c);
  EXPECT_EQ(out, "Aé─😀\uFFFD");
}

TEST(CodePage437, ToUpper) {
  struct Case {
    std::uint8_t small, capital;
  };
  // A letter whose accented capital is not in the set falls back to the plain one: â, 0x83, gives
  // 'A', while é, 0x82, has its own capital 0x90.
  for (Case c : {Case{'a', 'A'}, Case{'z', 'Z'}, Case{0x87, 0x80}, Case{0x81, 0x9A}, Case{0x82, 0x90},
                 Case{0x84, 0x8E}, Case{0x86, 0x8F}, Case{0x91, 0x92}, Case{0x94, 0x99}, Case{0xA4, 0xA5},
                 Case{0x83, 'A'}, Case{0x85, 'A'}, Case{0xA0, 'A'}, Case{0x88, 'E'}, Case{0x89, 'E'},
                 Case{0x8A, 'E'}, Case{0x8B, 'I'}, Case{0x8C, 'I'}, Case{0x8D, 'I'}, Case{0xA1, 'I'},
                 Case{0x93, 'O'}, Case{0x95, 'O'}, Case{0xA2, 'O'}, Case{0x96, 'U'}, Case{0x97, 'U'},
                 Case{0xA3, 'U'}, Case{0x98, 'Y'}})
    EXPECT_EQ(toUpper(c.small), c.capital) << int(c.small);
  // Everything else stays: capitals, digits, graphics, Greek.
  for (int b : {int{'A'}, int{'1'}, int{'{'}, 0x80, 0x9A, 0xC4, 0xE0, 0xE1, 0x00, 0xFF}) EXPECT_EQ(toUpper(static_cast<std::uint8_t>(b)), b) << b;
}

}  // namespace
}  // namespace vorn::cp437
