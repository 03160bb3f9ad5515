#include "runtime/editor/DisplayColumns.h"

namespace vorn {

std::size_t nextTabStop(std::size_t column) {
  constexpr auto width = static_cast<std::size_t>(tabWidth);
  return (column / width + 1) * width;
}

std::size_t columnAt(const TextBuffer& buffer, std::size_t lineStart, std::size_t pos) {
  std::size_t column = 0;
  std::size_t p = lineStart;
  while (true) {
    std::size_t tab = buffer.findByte('\t', p, pos);
    column += tab - p;
    if (tab == pos) return column;
    column = nextTabStop(column);
    p = tab + 1;
  }
}

ColumnSpot spotAtColumn(const TextBuffer& buffer, std::size_t lineStart, std::size_t lineEnd,
                        std::size_t column) {
  std::size_t c = 0;
  std::size_t p = lineStart;
  while (true) {
    std::size_t tab = buffer.findByte('\t', p, lineEnd);
    if (c + (tab - p) >= column) return {p + (column - c), column};
    c += tab - p;
    if (tab == lineEnd) return {lineEnd, c};
    std::size_t next = nextTabStop(c);
    if (next > column) return {tab, c};
    c = next;
    p = tab + 1;
  }
}

}  // namespace vorn
