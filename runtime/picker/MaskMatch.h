#pragma once
// DOS file masks: `*` stands for any run of characters (dots included), `?`
// for exactly one, letters match in either case. As on the PC, a mask ending
// in ".*" also takes a name without a dot ("*.*" matches every name), and one
// ending in a bare "." takes only names without a dot ("*." : no extension).
#include <string_view>

namespace vorn {

// `name` and `mask` are code page 437 texts.
bool matchesMask(std::string_view name, std::string_view mask);

}  // namespace vorn
