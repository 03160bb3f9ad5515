#pragma once
// The screen's bottom row while the editor runs: the key summary, a
// message, a question; what stood there before comes back when the run ends.
#include <cstdint>
#include <string_view>

#include "runtime/screen/SavedRow.h"
#include "runtime/screen/Screen.h"

namespace vorn {

inline constexpr std::uint8_t statusAttribute = 0x70;  // black on grey

// The editor's main keys, within 80 columns (Ctrl written ^ to fit them);
// while the mark is on, the keys that use the selection.
std::string_view keySummary();
std::string_view markSummary();

class StatusLine {
 public:
  explicit StatusLine(Screen& screen);  // keeps what the row holds now, and puts it back at the end

  // `text` in the terms of `set`: a message that holds a search term shows
  // it in the text's own set.
  void show(std::string_view text, CharsetKind set = CharsetKind::pc);

 private:
  Screen& screen_;
  SavedRow saved_;
};

}  // namespace vorn
