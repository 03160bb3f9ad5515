#pragma once
// A whole editor run as in the editor program's window, on any terminal the
// fuzz target gives it: what the run ends with, or nothing when the
// terminal's input ran out first.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/ProgramStop.h"
#include "runtime/engine/EditText.h"
#include "runtime/services/Platform.h"
#include "runtime/services/Services.h"
#include "tests/fuzz/FuzzCheck.h"

namespace vorn::fuzz {

inline std::optional<EditResult> runEditor(Terminal& terminal, std::string_view text, const std::string& directory) {
  Platform platform(terminal, {}, directory, directory);
  PlatformScope scope(platform);
  openWindow(5, 7, 15, "", 0, 0, 24, 80);
  try {
    return editText(Text(text), "VORN Editor", "REPORT.TXT", "", 0, "vorned.hlp");
  } catch (const ProgramStop& stop) {
    check(stop.reason == ProgramStop::Reason::inputClosed, [&] {
      return "stopped for another reason than the end of the input: " + std::to_string(static_cast<int>(stop.reason));
    });
  }
  return std::nullopt;
}

}  // namespace vorn::fuzz
