#pragma once
// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) has UTF-8 as its
// character set, in any of the spellings systems use ("UTF-8", "utf8").
// Decided once, at the first call; the program's own locale is left as it is.
namespace vorn {

bool utf8Locale();

}  // namespace vorn
