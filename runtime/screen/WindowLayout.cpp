#include "runtime/screen/WindowLayout.h"

#include <algorithm>

namespace vorn {

namespace {

// Half of the difference, rounded down: a centred window of odd size on
// 25 rows keeps its offset from the centre on 24 and on 26.
int halfOf(int difference) { return difference >= 0 ? difference / 2 : -((1 - difference) / 2); }

struct Span {
  int start;
  int length;
};

// One direction of the window: `pcStart` and `pcLength` on the PC screen's
// `pcExtent`, on a screen of `extent` with room up to `room`.
Span placeAlong(int pcStart, int pcLength, int pcExtent, int extent, int room, bool grows) {
  int length = grows ? pcLength + extent - pcExtent : pcLength;
  int start = grows ? pcStart : pcStart + halfOf(extent - pcExtent);
  length = std::clamp(length, 1, room);
  start = std::clamp(start, 0, room - length);
  return {start, length};
}

}  // namespace

WindowLayout layoutOf(const Rect& onPc) {
  bool wide = onPc.left == 0 && onPc.width == screenCols;
  bool high = onPc.top == 0 && onPc.height >= pcStatusRow;
  return {onPc, wide, high};
}

Rect placeWindow(const WindowLayout& layout, ScreenSize size) {
  const Rect& pc = layout.onPc;
  bool offStatusRow = pc.top + pc.height <= pcStatusRow;
  int roomDown = offStatusRow ? size.rows - 1 : size.rows;
  Span rows = placeAlong(pc.top, pc.height, screenRows, size.rows, roomDown, layout.growsHigh);
  Span cols = placeAlong(pc.left, pc.width, screenCols, size.cols, size.cols, layout.growsWide);
  return {rows.start, cols.start, rows.length, cols.length};
}

}  // namespace vorn
