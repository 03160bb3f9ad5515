#include "runtime/core/Graphemes.h"

#include <locale.h>
#include <utf8proc.h>
#include <wchar.h>

#include <cstdlib>

#include "runtime/core/CodePage437.h"

namespace vorn {

namespace {

const utf8proc_property_t& propertyOf(char32_t c) { return *utf8proc_get_property(static_cast<utf8proc_int32_t>(c)); }

// utf8proc gives spacing marks no width, where terminals and the C library
// give them a column of their own.
bool isSpacingMark(const utf8proc_property_t& property) {
  return property.category == UTF8PROC_CATEGORY_MC || property.boundclass == UTF8PROC_BOUNDCLASS_SPACINGMARK;
}

// A UTF-8 locale of its own for wcwidth, made once; none where the system
// has no C.UTF-8.
locale_t utf8CLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

int columnsOf(const utf8proc_property_t& property) { return isSpacingMark(property) ? 1 : property.charwidth; }

}  // namespace

CodePoint firstCodePoint(std::string_view utf8) {
  char32_t c = 0;
  std::size_t length = cp437::decodeUtf8(utf8, c);
  if (length == 0) return CodePoint{static_cast<std::uint8_t>(utf8[0]), 1, false};
  return CodePoint{c, length, true};
}

bool clusterBreak(char32_t before, char32_t after, std::int32_t& state) {
  return utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(before), static_cast<utf8proc_int32_t>(after),
                                          &state);
}

int codePointColumns(char32_t c) { return columnsOf(propertyOf(c)); }

int joinedColumns(char32_t c) {
  const utf8proc_property_t& property = propertyOf(c);
  if (isSpacingMark(property) || property.boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR)
    return columnsOf(property);
  return 0;  // a mark, a joiner, a modifier, a joined pictograph, a vowel or final jamo
}

int libraryColumns(char32_t c) {
  locale_t locale = utf8CLocale();
  if (locale == static_cast<locale_t>(nullptr)) return codePointColumns(c);  // no table to disagree with
  locale_t before = uselocale(locale);
  int columns = wcwidth(static_cast<wchar_t>(c));
  uselocale(before);
  return columns;
}

bool isAssigned(char32_t c) { return propertyOf(c).category != UTF8PROC_CATEGORY_CN; }

std::string composed(std::string_view utf8) {
  utf8proc_uint8_t* out = nullptr;
  utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                                         static_cast<utf8proc_ssize_t>(utf8.size()), &out,
                                         static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  std::string result = length > 0 ? std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length))
                                  : std::string(utf8);
  std::free(out);
  return result;
}

}  // namespace vorn
