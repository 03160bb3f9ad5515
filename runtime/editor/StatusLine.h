#pragma once
// Screen row 24 while the editor runs: the key summary, a message, a
// question; what stood there before comes back when the run ends.
#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/screen/Screen.h"

namespace vorn {

inline constexpr int statusRow = 24;
inline constexpr std::uint8_t statusAttribute = 0x70;  // black on grey

// The editor's main keys, within 80 columns; while the mark is on, the keys
// that use the selection.
std::string_view keySummary();
std::string_view markSummary();

class StatusLine {
 public:
  explicit StatusLine(Screen& screen);  // keeps what the row holds now
  ~StatusLine();                         // and puts it back
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  void show(std::string_view text);

 private:
  Screen& screen_;
  std::array<Cell, screenCols> saved_;
};

}  // namespace vorn
