#pragma once
// What the editor engine takes of the screen for itself while it runs, so
// that a program keeps its own windows clear of it: the question window, the
// help window, and the status row (Screen::statusRow), whose content comes
// back when the run ends.
#include "runtime/screen/Screen.h"

namespace vorn {

inline constexpr int promptWindowNumber = 126;
inline constexpr int helpWindowNumber = 127;

}  // namespace vorn
