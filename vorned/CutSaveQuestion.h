#pragma once
// Before a file is opened: what killed saves of it left is sorted out, and
// where one was cut short while the file held part of each text, the user
// says which text it is to hold.
#include "runtime/core/Text.h"

namespace vorn {

// For each such save a window over the screen: O puts the old text back, N
// the new one; K or any other key keeps the file as it is, and both texts
// beside it for the next start to ask about again.
void settleCutSaves(const Text& accessName);

}  // namespace vorn
