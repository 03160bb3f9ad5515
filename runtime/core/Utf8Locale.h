#pragma once
// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) has UTF-8 as its
// character set, in any of the spellings systems use ("UTF-8", "utf8").
// Decided once, at the first call; the program's own locale is left as it is.
#include "runtime/core/CharsetKind.h"

namespace vorn {

bool utf8Locale();

// The set names are in as the host gives them, and so the set a name is
// typed and shown in: UTF-8 in a UTF-8 locale, else the PC set.
CharsetKind nameCharset();

}  // namespace vorn
