#pragma once
// The editor's title line: the title, the cursor's line and column (from 1)
// in fields that do not move while typing, the modes, the text's character
// set and line ends, a star while the text differs from the one on disk, and
// the file name, cut on the left with a mark when the row is too short (its
// columns counted, and its characters kept whole, in the name's set); while
// the file is still being read, how much of it is, before the name.
#include <cstddef>
#include <optional>
#include <string_view>

#include "runtime/core/CharsetKind.h"
#include "runtime/core/Text.h"

namespace vorn {

struct TitleInfo {
  Text title;
  std::size_t line = 1;
  std::size_t column = 1;
  bool autoIndent = true;
  bool insertMode = true;
  Text fileName;
  bool changed = false;  // the text differs from the one on disk
  std::string_view charset;  // the text's character set
  std::string_view lineEnds;  // how its lines end in the file: LF, CRLF
  CharsetKind nameCharset = CharsetKind::pc;  // the set the file name is in
  std::optional<unsigned> readPercent = std::nullopt;  // while the file is being read
};

Text titleLine(const TitleInfo& info, std::size_t width);

}  // namespace vorn
