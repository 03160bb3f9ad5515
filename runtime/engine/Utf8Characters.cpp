// The UTF-8 set: characters are grapheme clusters, their widths, classes and
// case folding from utf8proc.
#include <utf8proc.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/core/CodePage437.h"
#include "runtime/core/Graphemes.h"
#include "runtime/core/Utf8.h"
#include "runtime/engine/CharacterSet.h"

namespace vorn {

namespace {

CodePoint decodeAt(const TextBuffer& text, std::size_t pos) {
  std::array<char, 4> bytes{};
  std::size_t n = std::min<std::size_t>(bytes.size(), text.size() - pos);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(text.at(pos + i));
  return firstCodePoint(std::string_view(bytes.data(), n));
}

template <bool countColumns = true>
ClusterExtent clusterOf(const TextBuffer& text, std::size_t pos) {
  return clusterAt<countColumns>([&text](std::size_t p) { return decodeAt(text, p); }, pos, text.size());
}

// The start of the code point ending at `pos`, or the byte before it when
// the bytes there are no UTF-8.
std::size_t codePointBefore(const TextBuffer& text, std::size_t pos) {
  for (std::size_t k = 2; k <= 4 && k <= pos; ++k) {
    if (!isUtf8Continuation(text.at(pos - k + 1))) break;
    CodePoint d = decodeAt(text, pos - k);
    if (d.valid && d.length == k) return pos - k;
  }
  return pos - 1;
}

int boundClass(char32_t c) { return utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->boundclass; }

// Whether a character can never start right before `after` (a mark, a
// joiner, a modifier, the second half of a flag), or right after `before`.
bool joins(char32_t before, char32_t after) {
  switch (boundClass(after)) {
    case UTF8PROC_BOUNDCLASS_EXTEND:
    case UTF8PROC_BOUNDCLASS_ZWJ:
    case UTF8PROC_BOUNDCLASS_SPACINGMARK:
    case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
    case UTF8PROC_BOUNDCLASS_E_MODIFIER:
    case UTF8PROC_BOUNDCLASS_V:  // Hangul vowel and trailing jamo
    case UTF8PROC_BOUNDCLASS_T: return true;
    default: break;
  }
  int b = boundClass(before);
  return b == UTF8PROC_BOUNDCLASS_ZWJ || b == UTF8PROC_BOUNDCLASS_PREPEND || b == UTF8PROC_BOUNDCLASS_L;
}

// A place before `pos` where a character starts, from which walking forward
// finds the characters as they are: a line start, or a few code points back
// and then on to where nothing joins across.
std::size_t safeStart(const TextBuffer& text, std::size_t pos) {
  constexpr int lookBack = 4;
  std::size_t p = pos;
  for (int steps = 0; p > 0; ++steps) {
    std::size_t q = codePointBefore(text, p);
    if (text.at(q) == '\n') return q;  // a line feed stands alone
    if (steps >= lookBack && p < text.size() && !joins(decodeAt(text, q).c, decodeAt(text, p).c)) return p;
    p = q;
  }
  return p;
}

// The full case folding of one code point: up to a few (ß folds to "ss").
std::u32string fullyFolded(char32_t c) {
  std::array<utf8proc_int32_t, 8> out{};
  int boundClass = 0;
  utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), out.data(), out.size(),
                                               UTF8PROC_CASEFOLD, &boundClass);
  if (n <= 0 || static_cast<std::size_t>(n) > out.size()) return std::u32string(1, c);
  return std::u32string(out.begin(), out.begin() + n);
}

// Simple case folding: one code point to one, so that a match is as long in
// characters as what it matches (ß matches ß and ẞ, never "ss"). Where the
// full folding gives one code point, that is the simple one too; where it
// gives several, the simple one is the lower case when that folds the same
// way (ẞ to ß), else none (İ stays İ).
char32_t folded(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  std::u32string full = fullyFolded(c);
  if (full.size() == 1) return full[0];
  auto lower = static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
  return lower != c && fullyFolded(lower) == full ? lower : c;
}

std::u32string foldedText(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) {
    CodePoint point = firstCodePoint(utf8);
    out += folded(point.c);
    utf8.remove_prefix(point.length);
  }
  return out;
}

class Utf8Characters final : public CharacterSet {
 public:
  CharsetKind kind() const override { return CharsetKind::utf8; }
  std::string_view name() const override { return "UTF-8"; }

  std::size_t next(const TextBuffer& text, std::size_t pos) const override {
    // ASCII followed by ASCII is a character of its own, but for CR LF.
    std::uint8_t b = text.at(pos);
    if (b < 0x80 && b != '\r' && (pos + 1 == text.size() || text.at(pos + 1) < 0x80)) return pos + 1;
    return clusterOf<false>(text, pos).end;
  }

  std::size_t previous(const TextBuffer& text, std::size_t pos) const override {
    std::size_t start = safeStart(text, pos);
    while (true) {
      std::size_t end = next(text, start);
      if (end >= pos) return start;
      start = end;
    }
  }

  bool isBoundary(const TextBuffer& text, std::size_t pos) const override {
    if (pos == 0 || pos >= text.size()) return true;
    std::size_t p = safeStart(text, pos);
    while (p < pos) p = next(text, p);
    return p == pos;
  }

  Glyph glyph(const TextBuffer& text, std::size_t pos, std::size_t end) const override {
    std::uint8_t b = text.at(pos);
    if (end == pos + 1 && b < 0x80) return codePointGlyph(b);  // ASCII: no decoding
    CodePoint lead = decodeAt(text, pos);
    if (lead.valid && pos + lead.length == end) return codePointGlyph(lead.c);
    return utf8Glyph(text.slice(pos, end - pos));
  }

  bool pairsAlongRun(const TextBuffer& text, std::size_t pos) const override {
    if (pos >= text.size()) return false;
    CodePoint d = decodeAt(text, pos);
    return d.valid && boundClass(d.c) == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
  }

  bool isWordCharacter(const TextBuffer& text, std::size_t pos) const override {
    CodePoint d = decodeAt(text, pos);
    if (!d.valid) return false;
    if (d.c == '_') return true;
    utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(d.c));
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_NO;  // letters, marks, digits
  }

  std::size_t columnsOf(const TextBuffer& text, std::size_t from, std::size_t to) const override {
    return spanColumns(text, from, to, TextBuffer::npos).columns;
  }

  ColumnStep spanColumns(const TextBuffer& text, std::size_t from, std::size_t to,
                         std::size_t columns) const override {
    ColumnStep step{from, 0};
    while (step.offset < to && step.columns < columns) {
      std::size_t p = step.offset;
      // ASCII followed by ASCII is a character of one column: no cluster to find.
      if (text.at(p) < 0x80 && (p + 1 == text.size() || text.at(p + 1) < 0x80)) {
        step = {p + 1, step.columns + 1};
        continue;
      }
      ClusterExtent character = clusterOf(text, p);
      auto width = static_cast<std::size_t>(character.columns);
      if (step.columns + width > columns) break;
      step = {character.end, step.columns + width};
    }
    return step;
  }

  std::optional<Text> encode(char32_t c) const override {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    Text out;
    cp437::appendUtf8(out, c);
    return out;
  }

  std::optional<TextMatch> find(const TextBuffer& text, std::string_view pattern, std::size_t from,
                                bool matchCase) const override {
    if (pattern.empty()) return std::nullopt;
    if (matchCase) {
      for (std::size_t pos = text.find(pattern, from, true); pos != TextBuffer::npos;
           pos = text.find(pattern, pos + 1, true)) {
        if (isBoundary(text, pos) && isBoundary(text, pos + pattern.size()))
          return TextMatch{pos, pos + pattern.size()};
      }
      return std::nullopt;
    }
    std::u32string wanted = foldedText(pattern);
    for (std::size_t pos = from; pos < text.size(); pos = next(text, pos))
      if (std::optional<std::size_t> end = foldedMatchAt(text, wanted, pos)) return TextMatch{pos, *end};
    return std::nullopt;
  }

  std::optional<TextMatch> findBack(const TextBuffer& text, std::string_view pattern, std::size_t before,
                                    bool matchCase) const override {
    if (pattern.empty()) return std::nullopt;
    if (matchCase) {
      for (std::size_t pos = text.findBack(pattern, before, true); pos != TextBuffer::npos;
           pos = pos > 0 ? text.findBack(pattern, pos, true) : TextBuffer::npos) {
        if (isBoundary(text, pos) && isBoundary(text, pos + pattern.size()))
          return TextMatch{pos, pos + pattern.size()};
      }
      return std::nullopt;
    }
    std::u32string wanted = foldedText(pattern);
    std::size_t pos = std::min(before, text.size());
    while (pos > 0) {
      pos = previous(text, pos);
      if (std::optional<std::size_t> end = foldedMatchAt(text, wanted, pos)) return TextMatch{pos, *end};
    }
    return std::nullopt;
  }

 private:
  // Where a case-folded match of `wanted` starting at `pos` ends, if there is one.
  std::optional<std::size_t> foldedMatchAt(const TextBuffer& text, const std::u32string& wanted,
                                           std::size_t pos) const {
    std::size_t matched = 0;
    std::size_t p = pos;
    while (matched < wanted.size()) {
      if (p >= text.size()) return std::nullopt;
      CodePoint d = decodeAt(text, p);
      if (!d.valid) return std::nullopt;
      if (folded(d.c) != wanted[matched]) return std::nullopt;
      ++matched;
      p += d.length;
    }
    if (!isBoundary(text, p)) return std::nullopt;
    return p;
  }
};

}  // namespace

const CharacterSet& utf8Characters() {
  static const Utf8Characters set;
  return set;
}

// A text held as pieces: its file's text as far as it is read, the bytes
// added, and the characters around each place where pieces meet.
bool isValidUtf8(const TextBuffer& text) {
  if (const PieceTable* pieces = text.pieceTable()) {
    return pieces->readValidUtf8() && pieces->everyPiece([&](std::size_t offset, std::string_view added) {
      return isValidUtf8(added) && isValidUtf8Around(text, offset, offset);
    });
  }
  // With the gap at an end (as a text just taken over has it) no character
  // spans the gap: one piece, checked the quick way.
  TextParts parts = text.parts();
  if (parts.first.empty() || parts.second.empty()) return isValidUtf8(parts.first) && isValidUtf8(parts.second);
  for (std::size_t p = 0; p < text.size();) {
    if (text.at(p) < 0x80) {
      ++p;
      continue;
    }
    CodePoint d = decodeAt(text, p);
    if (!d.valid) return false;
    p += d.length;
  }
  return true;
}

bool isValidUtf8Around(const TextBuffer& text, std::size_t from, std::size_t to) {
  // From the code point just before `from`, which the change may have cut short,
  // to past the bytes after `to` that continue one: a byte put back can make a
  // longer character of those before it and leave the ones after it stray.
  std::size_t p = from > 0 ? std::min(from, text.size()) - 1 : 0;
  while (p > 0 && from - p < 4 && isUtf8Continuation(text.at(p))) --p;
  while (p < text.size() && (p <= to || isUtf8Continuation(text.at(p)))) {
    CodePoint d = decodeAt(text, p);
    if (!d.valid) return false;
    p += d.length;
  }
  return true;
}

CharsetKind chooseCharset(const TextBuffer& text, CharsetKind plainDefault, bool forcePc) {
  const PieceTable* pieces = text.pieceTable();
  if (!pieces) return chooseCharset(text.text(), plainDefault, forcePc);
  if (forcePc) return CharsetKind::pc;
  if (pieces->readAsciiOnly()) return plainDefault;
  return isValidUtf8(text) ? CharsetKind::utf8 : CharsetKind::pc;
}

CharsetKind chooseCharset(std::string_view text, CharsetKind plainDefault, bool forcePc) {
  if (forcePc) return CharsetKind::pc;
  std::size_t ascii = asciiRun(text);
  if (ascii == text.size()) return plainDefault;
  return isValidUtf8(text.substr(ascii)) ? CharsetKind::utf8 : CharsetKind::pc;
}

}  // namespace vorn
