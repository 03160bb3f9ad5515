#include "runtime/core/CodePage437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "runtime/core/Utf8.h"

namespace vorn::cp437 {
namespace {

// The glyph of every byte as the PC shows it. 0x00 shows as a blank and the
// control range as the PC's graphic characters, so no byte is ever a control
// code on the way out.
constexpr std::array<char32_t, 256> glyphs = {
    // 0x00
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 0x10
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    // 0x50
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    // 0x60
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    // 0x70
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Stand-ins for the bytes outside printable ASCII: 0x00-0x1F, then 0x7F, then
// 0x80-0xFF. Box drawing becomes + - | =, shades and blocks #, accented
// letters their plain letter.
constexpr std::string_view lowFallback = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
constexpr char delFallback = '^';
constexpr std::array<char, 128> makeHighFallback() {
  std::array<char, 128> table{};
  constexpr std::string_view rows[8] = {
      "CueaaaaceeeiiiAA",  // 0x80
      "EaAooouuyOUcLYPf",  // 0x90
      "aiounNao?--%%!<>",  // 0xA0
      "###|++++++|+++++",  // 0xB0
      "++++-++++++++=++",  // 0xC0
      "+++++++++++#####",  // 0xD0
      "aBGpSsutFOOd8fen",  // 0xE0
      "=+><()/~o..vn2# ",  // 0xF0
  };
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 16; ++col) table[row * 16 + col] = rows[row][col];
  return table;
}
constexpr std::array<char, 128> upperFallback = makeHighFallback();

// Capitals of the upper half; 0 where the byte is no small letter.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 25> upperHalfCapitals = {{
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 'A'},  {0x84, 0x8E}, {0x85, 'A'},
    {0x86, 0x8F}, {0x87, 0x80}, {0x88, 'E'},  {0x89, 'E'},  {0x8A, 'E'},
    {0x8B, 'I'},  {0x8C, 'I'},  {0x8D, 'I'},  {0x91, 0x92}, {0x93, 'O'},
    {0x94, 0x99}, {0x95, 'O'},  {0x96, 'U'},  {0x97, 'U'},  {0x98, 'Y'},
    {0xA0, 'A'},  {0xA1, 'I'},  {0xA2, 'O'},  {0xA3, 'U'},  {0xA4, 0xA5},
}};

// Starts with every byte as its own capital, then overwrites the small letters, so digits, signs
// and box drawing pass through unchanged. Several accented letters share a plain capital (0x83 and
// 0x85 both give 'A'), so the mapping can't be undone.
constexpr std::array<std::uint8_t, 256> makeUpperTable() {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b);
  for (int b = 'a'; b <= 'z'; ++b) table[b] = static_cast<std::uint8_t>(b - 'a' + 'A');
  for (auto [small, capital] : upperHalfCapitals) table[small] = capital;
  return table;
}
constexpr std::array<std::uint8_t, 256> upperTable = makeUpperTable();

// Code point to byte for the glyphs above 0x7F, sorted by code point so that a
// lookup is a binary search. A few look-alikes that people type for these
// glyphs (Greek beta, mu, the ohm sign) are accepted too.
struct Reverse {
  char32_t codePoint;
  std::uint8_t byte;
};

constexpr std::array<Reverse, 3> lookAlikes = {{{0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}}};

struct ReverseTable {
  std::array<Reverse, 128 + 32 + 1 + lookAlikes.size()> entries{};

  constexpr ReverseTable() {
    std::size_t n = 0;
    // Starts at 1 because the glyph of byte 0x00 is a blank: U+0020 must come back as the space
    // 0x20, which fromUnicode settles before it gets to this table.
    for (int b = 0x01; b < 0x20; ++b) entries[n++] = {glyphs[b], static_cast<std::uint8_t>(b)};
    entries[n++] = {glyphs[0x7F], 0x7F};
    for (int b = 0x80; b < 0x100; ++b) entries[n++] = {glyphs[b], static_cast<std::uint8_t>(b)};
    for (Reverse alike : lookAlikes) entries[n++] = alike;
    // The order must match the comparison in fromUnicode, whose binary search relies on it.
    std::sort(entries.begin(), entries.end(),
              [](Reverse a, Reverse b) { return a.codePoint < b.codePoint; });
  }
};
constexpr ReverseTable reverseTable;

}  // namespace

// Decodes the first character of `s` and returns how many bytes it took, or 0 with `out` untouched
// when `s` is empty, malformed or cut off in mid-character. For C3 A9 the length is 2, the lead
// gives 3, and 3 << 6 | 0x29 is U+00E9.
std::size_t decodeUtf8(std::string_view s, char32_t& out) {
  if (s.empty()) return 0;
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  std::uint8_t lead = byte(0);
  // Leads 0x80 to 0xC1 are refused: they are continuation bytes, or could only begin an overlong
  // form of an ASCII character.
  std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || length > s.size()) return 0;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (!isUtf8Continuation(byte(i))) return 0;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  // Indexed by length: the least code point that needs that many bytes. It turns away overlong
  // forms that the lead byte alone doesn't reveal, such as E0 80 80.
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  out = c;
  return length;
}

char32_t toUnicode(std::uint8_t byte) { return glyphs[byte]; }

std::optional<std::uint8_t> fromUnicode(char32_t c) {
  // Printable ASCII and the control code points stand for themselves.
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  const auto& entries = reverseTable.entries;
  auto it = std::lower_bound(entries.begin(), entries.end(), c,
                             [](Reverse r, char32_t value) { return r.codePoint < value; });
  // lower_bound stops at the first entry not below `c`, which may be a different character, hence
  // the test for equality.
  if (it == entries.end() || it->codePoint != c) return std::nullopt;
  return it->byte;
}

char asciiFallback(std::uint8_t byte) {
  if (byte < 0x20) return lowFallback[byte];
  if (byte == 0x7F) return delFallback;
  if (byte >= 0x80) return upperFallback[byte - 0x80];
  return static_cast<char>(byte);
}

void appendUtf8(std::string& out, char32_t c) {
  // Surrogates and values past U+10FFFF have no valid UTF-8 form, so the replacement character
  // goes out instead.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// Control bytes become visible pictures here: 0x0A comes out as U+25D9, not as a line feed.
std::string toUtf8AsGlyphs(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) appendUtf8(out, toUnicode(static_cast<std::uint8_t>(b)));
  return out;
}

// Bytes below 0x80 go out as they are, so line feeds and tabs keep working; only the upper half is
// translated.
std::string toUtf8KeepingControls(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    if (static_cast<std::uint8_t>(b) < 0x80)
      out.push_back(b);
    else
      appendUtf8(out, toUnicode(static_cast<std::uint8_t>(b)));
  }
  return out;
}

// Loses nothing: a character without a byte in the set keeps its UTF-8 bytes, and a malformed byte
// is copied alone.
std::string fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t c = 0;
    std::size_t length = decodeUtf8(utf8, c);
    std::optional<std::uint8_t> byte = length ? fromUnicode(c) : std::nullopt;
    if (byte) {
      out.push_back(static_cast<char>(*byte));
    } else {
      // A length of 0 must become 1, or the loop would never move past a malformed byte.
      length = std::max<std::size_t>(length, 1);
      out.append(utf8.substr(0, length));
    }
    utf8.remove_prefix(length);
  }
  return out;
}

// Unlike fromUtf8, drops what has no byte, and NUL as well. `omitted` is added to, not reset, so
// the caller sets its starting value. A euro sign counts once for its three bytes, while malformed
// input counts once per byte skipped.
std::string fromUtf8Pasted(std::string_view utf8, std::size_t& omitted) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t c = 0;
    std::size_t length = decodeUtf8(utf8, c);
    std::optional<std::uint8_t> byte = length && c != 0 ? fromUnicode(c) : std::nullopt;
    if (byte)
      out.push_back(static_cast<char>(*byte));
    else
      ++omitted;
    utf8.remove_prefix(std::max<std::size_t>(length, 1));
  }
  return out;
}

std::uint8_t toUpper(std::uint8_t byte) { return upperTable[byte]; }

}  // namespace vorn::cp437
