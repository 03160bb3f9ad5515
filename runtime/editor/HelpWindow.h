#pragma once
// The help file in a window over the editor: it scrolls with the arrows,
// PgUp/PgDn and Home/End and closes with Esc, leaving the editor as it was.
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Text.h"

namespace vorn {

// The help file's text: looked up in the directory current at start, then
// beside the program (the build tree), then in the installed share folder.
// Carriage returns are dropped. Nothing when none of them can be read.
std::optional<Text> loadHelpFile(const Text& name);

std::vector<Text> helpLines(const Text& text);  // tabs expanded

void showHelp(const std::vector<Text>& lines);

}  // namespace vorn
