#include "runtime/picker/MaskMatch.h"

#include <cstdint>

#include "runtime/core/CodePage437.h"

namespace vorn {

namespace {

bool sameLetter(char a, char b) {
  return cp437::toUpper(static_cast<std::uint8_t>(a)) == cp437::toUpper(static_cast<std::uint8_t>(b));
}

// `*` and `?` over the whole name. Greedy with one point to return to: the
// last `*` seen absorbs one more character whenever the rest fails, so the
// work stays proportional to name length times mask length at worst.
bool wildcardMatch(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && sameLetter(mask[m], name[n])))) {
      ++n, ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool hasDot(std::string_view name) { return name.find('.') != std::string_view::npos; }

}  // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
  if (wildcardMatch(name, mask)) return true;
  if (mask.ends_with(".*")) return !hasDot(name) && wildcardMatch(name, mask.substr(0, mask.size() - 2));
  if (mask.ends_with('.')) return !hasDot(name) && wildcardMatch(name, mask.substr(0, mask.size() - 1));
  return false;
}

}  // namespace vorn
