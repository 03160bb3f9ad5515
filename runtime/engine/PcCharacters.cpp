// The PC set: every byte is a character of one column, shown as its code
// page 437 glyph.
#include <algorithm>

#include "runtime/core/CodePage437.h"
#include "runtime/engine/CharacterSet.h"

namespace vorn {

namespace {

// Letters, digits, the underscore and every byte past ASCII make words.
bool isWordByte(std::uint8_t c) {
  // Code page 437's line-drawing characters lie past ASCII too, so they join words just as
  // accented letters do.
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c >= 128;
}

// With one byte to a character and to a column, moving and measuring are plain arithmetic on
// offsets, and the buffer is read only for glyphs, word tests and searches.
class PcCharacters final : public CharacterSet {
 public:
  CharsetKind kind() const override { return CharsetKind::pc; }
  std::string_view name() const override { return "PC-437"; }

  std::size_t next(const TextBuffer&, std::size_t pos) const override { return pos + 1; }
  // Needs a position above 0, as 0 would wrap to the largest offset.
  std::size_t previous(const TextBuffer&, std::size_t pos) const override { return pos - 1; }
  bool isBoundary(const TextBuffer&, std::size_t) const override { return true; }

  Glyph glyph(const TextBuffer& text, std::size_t pos, std::size_t) const override {
    return Glyph{text.at(pos), true, 1, false};
  }
  bool pairsAlongRun(const TextBuffer&, std::size_t) const override { return false; }
  bool isWordCharacter(const TextBuffer& text, std::size_t pos) const override { return isWordByte(text.at(pos)); }
  std::size_t columnsOf(const TextBuffer&, std::size_t from, std::size_t to) const override { return to - from; }
  // Stops at whichever comes first, the columns asked for or the end: from 10 to 14 with 6 columns
  // gives offset 14 and 4 columns, so the caller sees how many were really passed.
  ColumnStep spanColumns(const TextBuffer&, std::size_t from, std::size_t to, std::size_t columns) const override {
    std::size_t n = std::min(columns, to - from);
    return {from + n, n};
  }

  // ASCII codes are their own bytes and skip the table; a character without a byte in the set
  // gives nothing.
  std::optional<Text> encode(char32_t c) const override {
    std::optional<std::uint8_t> byte = c < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c))
                                                : cp437::fromUnicode(c);
    if (!byte) return std::nullopt;
    return Text(1, static_cast<char>(*byte));
  }

  std::optional<TextMatch> find(const TextBuffer& text, std::string_view pattern, std::size_t from,
                                bool matchCase) const override {
    // Ignoring case does not change a match's length, so its end follows from the pattern's size.
    std::size_t pos = text.find(pattern, from, matchCase);
    if (pos == TextBuffer::npos) return std::nullopt;
    return TextMatch{pos, pos + pattern.size()};
  }

  std::optional<TextMatch> findBack(const TextBuffer& text, std::string_view pattern, std::size_t before,
                                    bool matchCase) const override {
    std::size_t pos = text.findBack(pattern, before, matchCase);
    if (pos == TextBuffer::npos) return std::nullopt;
    return TextMatch{pos, pos + pattern.size()};
  }
};

}  // namespace

// The set holds no data of its own, so one object, made on the first call, serves every text, and
// references to it stay valid until the program ends.
const CharacterSet& pcCharacters() {
  static const PcCharacters set;
  return set;
}

// Any kind other than UTF-8 gets the PC set.
const CharacterSet& characterSet(CharsetKind kind) {
  return kind == CharsetKind::utf8 ? utf8Characters() : pcCharacters();
}

}  // namespace vorn
