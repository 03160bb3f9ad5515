#pragma once
// The menu for a name that names no readable file: a new text under that
// name, another name, a file picked from a listing, or the end.
#include <optional>

#include "runtime/core/Text.h"

namespace vorn {

// What a menu choice leads to: the program's end, with the outcome of what
// ran (succeeded: an editor run saved or quit), or openNamedFile again with a
// given name (never a deeper call).
struct MenuOutcome {
  bool succeeded = false;
  std::optional<Text> openName;
};

// The menu for `givenName`, used as given and shown in upper case.
MenuOutcome showMissingFileMenu(const Text& givenName);
MenuOutcome handleMenuChoice(char key, const Text& givenName);

}  // namespace vorn
