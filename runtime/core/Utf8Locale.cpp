/*
 * Switches LC_CTYPE to the environment's locale just long enough to ask for its codeset, then
 * picks the set for names from the answer.
 */
#include "runtime/core/Utf8Locale.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <string>

namespace vorn {

namespace {

bool userLocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied, since the next setlocale call may overwrite the string `current` points to.
  std::string saved = current ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "")) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = ::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace

bool utf8Locale() {
  static const bool utf8 = userLocaleIsUtf8();
  return utf8;
}

CharsetKind nameCharset() { return utf8Locale() ? CharsetKind::utf8 : CharsetKind::pc; }

}  // namespace vorn
