#include "runtime/keyboard/TypedText.h"

#include <string>

#include "runtime/core/CodePage437.h"
#include "runtime/core/Utf8.h"
#include "runtime/screen/Glyph.h"

namespace vorn {

namespace {

constexpr std::uint8_t noteAttribute = 0x70;  // black on grey, as the editor's status line

// What a paste adds: its characters but the control bytes (none of them
// is part of a UTF-8 character of several).
Text withoutControls(std::string_view pasted) {
  Text bytes;
  for (char c : pasted)
    if (!isControlCode(static_cast<std::uint8_t>(c))) bytes += c;
  return bytes;
}

// In UTF-8, what is no UTF-8 (and NUL) is counted.
TypedText pastedUtf8(std::string_view pasted) {
  std::size_t omitted = 0;
  TypedText typed{withoutControls(validUtf8Part(pasted, omitted)), std::nullopt};
  if (omitted > 0) typed.refusal = pastedNotUtf8(omitted);
  return typed;
}

// In the code page, what it lacks (and NUL) is counted.
TypedText pastedPc(std::string_view pasted) {
  std::size_t omitted = 0;
  TypedText typed{withoutControls(cp437::fromUtf8Pasted(pasted, omitted)), std::nullopt};
  if (omitted > 0) typed.refusal = pastedNotInCodePage(omitted);
  return typed;
}

// The character of a character event as UTF-8: as it came, or the glyph of
// its byte.
Text asUtf8(const KeyEvent& e) {
  char32_t c = e.codePoint != 0 ? e.codePoint : e.ch < 0x80 ? e.ch : cp437::toUnicode(e.ch);
  Text bytes;
  cp437::appendUtf8(bytes, c);
  return bytes;
}

}  // namespace

Text pastedNotInCodePage(std::size_t omitted) {
  return " " + std::to_string(omitted) + " pasted characters not in the code page were left out";
}

Text pastedNotUtf8(std::size_t omitted) {
  return " " + std::to_string(omitted) + " pasted bytes that are not UTF-8 were left out";
}

TypedText typedText(const KeyEvent& e, CharsetKind set) {
  bool utf8 = set == CharsetKind::utf8;
  switch (e.kind) {
    case KeyEvent::Kind::character:
      // A control byte typed as its glyph is text; as a key it is none.
      if (isControlCode(e.ch) && !e.glyph) return {};
      return {utf8 ? asUtf8(e) : Text(1, static_cast<char>(e.ch)), std::nullopt};
    case KeyEvent::Kind::unmappable:
      if (!utf8) return {{}, Text(notInCodePage)};
      if (e.codePoint == 0) return {{}, Text(notUtf8Character)};
      return {asUtf8(e), std::nullopt};
    case KeyEvent::Kind::paste: return utf8 ? pastedUtf8(e.utf8) : pastedPc(e.utf8);
    default: return {};
  }
}

void RefusalNote::show(std::string_view message) {
  if (!saved_) saved_.emplace(screen_);
  screen_.fillRow({screen_.statusRow(), 0}, screen_.cols(), message, noteAttribute);
}

}  // namespace vorn
