#pragma once
// The editor's title line: the title, the cursor's line and column (from 1),
// the modes, the character set and the file name, cut on the left when the row is too short.
#include <cstddef>
#include <string_view>

#include "runtime/core/Text.h"

namespace vorn {

struct TitleInfo {
  Text title;
  std::size_t line = 1;
  std::size_t column = 1;
  bool autoIndent = true;
  bool insertMode = true;
  Text fileName;
  std::string_view charset;  // the text's character set
};

Text titleLine(const TitleInfo& info, std::size_t width);

}  // namespace vorn
