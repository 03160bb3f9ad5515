#pragma once
// Characters of several code points (a letter with marks that no single
// character composes, an emoji sequence, a flag) shown in one cell. Each
// distinct one gets a code above Unicode's range for the rest of the run,
// held in the cell instead of a scalar: cells stay eight bytes, and two
// cells showing the same character are still equal bytes.
#include <optional>
#include <string_view>

namespace vorn {

inline constexpr char32_t firstClusterCode = 0x110000;
constexpr bool isClusterCode(char32_t c) { return c >= firstClusterCode; }

// The code of the cluster `utf8` (valid UTF-8); nothing when the cluster is
// longer than any terminal keeps in a cell or the table is full.
std::optional<char32_t> clusterCode(std::string_view utf8);

// What a code names: the cluster's UTF-8, and the most columns a terminal
// that lays out its code points one by one gives it.
std::string_view clusterText(char32_t code);
int clusterSpread(char32_t code);

}  // namespace vorn
