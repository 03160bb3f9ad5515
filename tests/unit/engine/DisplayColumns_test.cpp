#include "runtime/editor/DisplayColumns.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

// A line longer than the stretch a walk searches for tabs at once, with a
// two-byte character across the first stretch's end and a tab far behind it.
const std::string longLine = std::string(4095, 'a') + "\xC3\xA9" + std::string(1000, 'b') + "\tc";
constexpr std::size_t tabOffset = 4095 + 2 + 1000;

struct SpotCase {
  CharsetKind set;
  std::size_t column;
  std::size_t offset;
  std::size_t startColumn;
};

TEST(LineColumns, WalksOverALongLineStretchByStretch) {
  const std::size_t utf8Tab = 4095 + 1 + 1000;  // the tab's column; é takes one
  const std::size_t pcTab = utf8Tab + 1;         // é is two PC characters there
  const SpotCase cases[] = {
      {CharsetKind::utf8, 4095, 4095, 4095},
      {CharsetKind::utf8, 4096, 4097, 4096},
      {CharsetKind::utf8, utf8Tab + 3, tabOffset, utf8Tab},  // inside the tab
      {CharsetKind::utf8, 5104, tabOffset + 1, 5104},
      {CharsetKind::utf8, 9000, longLine.size(), 5105},      // past the line's end
      {CharsetKind::pc, 4096, 4096, 4096},
      {CharsetKind::pc, pcTab, tabOffset, pcTab},
      {CharsetKind::pc, 5104, tabOffset + 1, 5104},
  };
  TextBuffer text(longLine + "\nnext");
  for (const SpotCase& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column));
    const CharacterSet& set = characterSet(c.set);
    for (bool remembered : {false, true}) {
      LineColumns columns;
      if (remembered) columns.columnAt(text, set, 0, 10);  // a spot on the line to start from
      ColumnSpot spot = columns.spotAtColumn(text, set, 0, longLine.size(), DisplayColumn(c.column));
      EXPECT_EQ(spot.offset, c.offset);
      EXPECT_EQ(spot.column.value, c.startColumn);
      EXPECT_EQ(LineColumns().columnAt(text, set, 0, spot.offset).value, c.startColumn);
    }
  }
}

}  // namespace
}  // namespace vorn
