#pragma once
// The editor's title line: the title, the cursor's line and column (from 1),
// the modes and the file name, cut on the left when the row is too short.
#include <cstddef>

#include "runtime/core/Text.h"

namespace vorn {

struct TitleInfo {
  Text title;
  std::size_t line = 1;
  std::size_t column = 1;
  bool autoIndent = true;
  bool insertMode = true;
  Text fileName;
};

Text titleLine(const TitleInfo& info, std::size_t width);

}  // namespace vorn
