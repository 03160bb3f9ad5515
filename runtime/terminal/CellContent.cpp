#include "runtime/terminal/CellContent.h"

#include <array>

#include "runtime/core/CodePage437.h"
#include "runtime/terminal/ClusterTable.h"

namespace vorn {

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// In order; combining marks, the soft hyphen and control codes left out.
constexpr std::array<Range, 15> steadyRanges = {{
    {0x0020, 0x007E},  // ASCII
    {0x00A0, 0x00AC},  // Latin-1, Latin Extended-A and -B
    {0x00AE, 0x024F},
    {0x0370, 0x03FF},  // Greek
    {0x0400, 0x0482},  // Cyrillic
    {0x048A, 0x052F},
    {0x1E00, 0x1EFF},  // Latin Extended Additional
    {0x1F00, 0x1FFF},  // Greek Extended
    {0x2500, 0x257F},  // box drawing
    {0x3041, 0x3096},  // hiragana
    {0x309B, 0x30FF},  // katakana
    {0x3400, 0x4DBF},  // CJK ideographs
    {0x4E00, 0x9FFF},
    {0xAC00, 0xD7A3},  // hangul syllables
    {0xF900, 0xFAFF},  // CJK compatibility ideographs
}};

}  // namespace

void appendCellUtf8(std::string& out, const Cell& cell) {
  if (isClusterCode(cell.unicode))
    out += clusterText(cell.unicode);
  else
    cp437::appendUtf8(out, cell.unicode != 0 ? cell.unicode : cp437::toUnicode(cell.ch));
}

bool hasSteadyWidth(const Cell& cell) {
  if (cell.unicode == 0) return true;
  for (const Range& range : steadyRanges)
    if (cell.unicode <= range.last) return cell.unicode >= range.first;
  return false;
}

}  // namespace vorn
