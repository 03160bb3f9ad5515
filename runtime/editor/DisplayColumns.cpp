#include "runtime/editor/DisplayColumns.h"

#include <algorithm>

namespace vorn {

namespace {

// A walk back from the remembered spot is taken while it is much shorter
// than one from the line start (a step back costs more than one forward).
constexpr std::size_t backStepCost = 8;
// An edit further back than this before the remembered spot drops it.
constexpr std::size_t longestPullBack = 4096;
// How many bytes a walk to a column searches for a tab at once.
constexpr std::size_t tabSearchStretch = 4096;

// The column of `pos`, walking forward from `from`.
DisplayColumn walkTo(const TextBuffer& text, const CharacterSet& set, ColumnSpot from, std::size_t pos) {
  DisplayColumn column = from.column;
  std::size_t p = from.offset;
  while (true) {
    std::size_t tab = text.findByte('\t', p, pos);
    column = column + set.columnsOf(text, p, tab);
    if (tab == pos) return column;
    column = nextTabStop(column);
    p = tab + 1;
  }
}

}  // namespace

DisplayColumn nextTabStop(DisplayColumn column) {
  constexpr auto width = static_cast<std::size_t>(tabWidth);
  return DisplayColumn((column.value / width + 1) * width);
}

DisplayColumn LineColumns::columnAt(const TextBuffer& text, const CharacterSet& set, std::size_t lineStart,
                                    std::size_t pos) {
  bool onLine = anchor_ && anchor_->lineStart == lineStart;
  // Back from the remembered spot when that is much shorter and crosses no tab.
  auto shortWayBack = [&] {
    std::size_t back = anchor_->spot.offset - pos;
    return back * backStepCost < pos - lineStart && text.findByte('\t', pos, anchor_->spot.offset) == anchor_->spot.offset;
  };
  DisplayColumn column;
  if (onLine && anchor_->spot.offset <= pos)
    column = walkTo(text, set, anchor_->spot, pos);
  else if (onLine && shortWayBack())
    column = anchor_->spot.column - set.columnsOf(text, pos, anchor_->spot.offset);
  else
    column = walkTo(text, set, ColumnSpot{lineStart, DisplayColumn()}, pos);
  anchor_ = Anchor{lineStart, {pos, column}};
  return column;
}

// Where a walk to `column` begins: the line start, the remembered spot, or a
// spot found by walking back from it without crossing a tab.
ColumnSpot LineColumns::startFor(const TextBuffer& text, const CharacterSet& set, std::size_t lineStart,
                                 DisplayColumn column) const {
  ColumnSpot lineBegin{lineStart, DisplayColumn()};
  if (!anchor_ || anchor_->lineStart != lineStart) return lineBegin;
  ColumnSpot spot = anchor_->spot;
  if (spot.column <= column) return spot;
  if ((spot.column - column) * backStepCost >= column.value) return lineBegin;
  while (spot.column > column) {
    std::size_t before = set.previous(text, spot.offset);
    if (text.at(before) == '\t') return lineBegin;
    spot.column = spot.column - set.columnsOf(text, before, spot.offset);
    spot.offset = before;
  }
  return spot;
}

ColumnSpot LineColumns::spotAtColumn(const TextBuffer& text, const CharacterSet& set, std::size_t lineStart,
                                     std::size_t lineEnd, DisplayColumn column) {
  ColumnSpot spot = startFor(text, set, lineStart, column);
  std::size_t p = spot.offset;
  DisplayColumn c = spot.column;
  auto found = [&](ColumnSpot result) {
    if (anchor_ && anchor_->lineStart == lineStart) anchor_->spot = result;
    return result;
  };
  while (true) {
    // Tabs are looked for a stretch at a time: the walk stops at `column`,
    // and the rest of a long line is never read.
    std::size_t stretchEnd = p + std::min(lineEnd - p, tabSearchStretch);
    std::size_t tab = text.findByte('\t', p, stretchEnd);
    ColumnStep step = set.spanColumns(text, p, tab, column - c);
    c = c + step.columns;
    if (step.offset < tab || c == column) return found({step.offset, c});
    if (tab == stretchEnd && stretchEnd < lineEnd) {
      p = step.offset;  // past the stretch's end when a character crosses it
      continue;
    }
    if (tab == lineEnd) return found({lineEnd, c});
    DisplayColumn next = nextTabStop(c);
    if (next > column) return found({tab, c});
    c = next;
    p = tab + 1;
  }
}

void LineColumns::beforeEdit(const TextBuffer& text, const CharacterSet& set, std::size_t pos) {
  if (!anchor_ || pos > anchor_->spot.offset) return;
  ColumnSpot& spot = anchor_->spot;
  if (pos < anchor_->lineStart || spot.offset - pos > longestPullBack) return forget();
  // A character typed at `pos` can join the one before it: step back two.
  std::size_t q = pos;
  for (int i = 0; i < 2 && q > anchor_->lineStart; ++i) q = set.previous(text, q);
  if (text.findByte('\t', q, spot.offset) != spot.offset) return forget();
  spot.column = spot.column - set.columnsOf(text, q, spot.offset);
  spot.offset = q;
}

}  // namespace vorn
