#include "runtime/editor/DisplayColumns.h"

namespace vorn {

DisplayColumn nextTabStop(DisplayColumn column) {
  constexpr auto width = static_cast<std::size_t>(tabWidth);
  return DisplayColumn((column.value / width + 1) * width);
}

DisplayColumn columnAt(const TextBuffer& buffer, std::size_t lineStart, std::size_t pos) {
  DisplayColumn column;
  std::size_t p = lineStart;
  while (true) {
    std::size_t tab = buffer.findByte('\t', p, pos);
    column = column + (tab - p);
    if (tab == pos) return column;
    column = nextTabStop(column);
    p = tab + 1;
  }
}

ColumnSpot spotAtColumn(const TextBuffer& buffer, std::size_t lineStart, std::size_t lineEnd,
                        DisplayColumn column) {
  DisplayColumn c;
  std::size_t p = lineStart;
  while (true) {
    std::size_t tab = buffer.findByte('\t', p, lineEnd);
    if (c + (tab - p) >= column) return {p + (column - c), column};
    c = c + (tab - p);
    if (tab == lineEnd) return {lineEnd, c};
    DisplayColumn next = nextTabStop(c);
    if (next > column) return {tab, c};
    c = next;
    p = tab + 1;
  }
}

}  // namespace vorn
