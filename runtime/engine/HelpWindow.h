#pragma once
// The help file in a window over the editor: it scrolls with the arrows,
// PgUp/PgDn and Home/End and closes with Esc, leaving the editor as it was.
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Text.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"

namespace vorn {

// The help file's text, up to its first megabyte: a name from the root as it
// is, any other looked up in `directories` in order, where only a regular
// file counts. Carriage returns are dropped. Nothing when none can be read.
std::optional<Text> loadHelpFile(const Text& name, const std::vector<std::string>& directories);

std::vector<Text> helpLines(const Text& text);  // tabs expanded

void showHelp(Screen& screen, Keyboard& keyboard, const std::vector<Text>& lines);

}  // namespace vorn
