#pragma once
#include <optional>
#include <vector>

#include "runtime/core/Text.h"

namespace vorn {

// The columns a line of such a window has before it wraps.
inline constexpr int messageLineWidth = 58;

// Lines in a framed window over the editor (off the status line), each from
// its own row, a long one wrapped, shown as names are (a line may hold one);
// waits for one key and restores the screen under it. The key (0 for an extended key, which is taken whole); nothing
// when the key read failed.
std::optional<char> showMessageWindow(const Text& header, const std::vector<Text>& lines);

// A file name for such a window: one longer than three rows is shown by its
// end (where the file's own name stands, its characters whole), so that the
// lines after it fit.
Text shownName(const Text& name);

}  // namespace vorn
