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

}  // namespace

DisplayColumn nextTabStop(DisplayColumn column) {
  constexpr auto width = static_cast<std::size_t>(tabWidth);
  return DisplayColumn((column.value / width + 1) * width);
}

ColumnSpot LineColumns::markBefore(std::size_t pos, DisplayColumn column) const {
  auto after = std::partition_point(marks_.begin(), marks_.end(), [&](const ColumnSpot& mark) {
    return mark.offset <= pos && mark.column <= column;
  });
  return after == marks_.begin() ? ColumnSpot{anchor_->lineStart, DisplayColumn()} : *(after - 1);
}

// The column of `pos`, walking forward from `from` a stretch at a time and
// leaving marks behind past the last one.
DisplayColumn LineColumns::walkTo(const TextBuffer& text, const CharacterSet& set, ColumnSpot from,
                                  std::size_t pos) {
  DisplayColumn column = from.column;
  std::size_t p = from.offset;
  while (p < pos) {
    std::size_t stretchEnd = p + std::min(pos - p, markSpacing_);
    std::size_t tab = text.findByte('\t', p, stretchEnd);
    ColumnStep step = set.spanColumns(text, p, tab, TextBuffer::npos);
    column = column + step.columns;
    p = step.offset;  // past the stretch's end when a character crosses it
    if (tab < stretchEnd) {
      column = nextTabStop(column);
      p = tab + 1;
    }
    std::size_t lastMark = marks_.empty() ? anchor_->lineStart : marks_.back().offset;
    if (p < pos && p - lastMark >= markSpacing_ && p > lastMark) marks_.push_back({p, column});
  }
  return column;
}

DisplayColumn LineColumns::columnAt(const TextBuffer& text, const CharacterSet& set, std::size_t lineStart,
                                    std::size_t pos) {
  if (!anchor_ || anchor_->lineStart != lineStart) {
    marks_.clear();
    anchor_ = Anchor{lineStart, {lineStart, DisplayColumn()}};
  }
  ColumnSpot from = markBefore(pos, DisplayColumn(TextBuffer::npos));
  const ColumnSpot remembered = anchor_->spot;
  // Back from the remembered spot when that is much shorter and crosses no tab.
  auto shortWayBack = [&] {
    std::size_t back = remembered.offset - pos;
    return back * backStepCost < pos - from.offset && text.findByte('\t', pos, remembered.offset) == remembered.offset;
  };
  DisplayColumn column;
  if (remembered.offset <= pos && remembered.offset >= from.offset)
    column = walkTo(text, set, remembered, pos);
  else if (remembered.offset > pos && shortWayBack())
    column = remembered.column - set.columnsOf(text, pos, remembered.offset);
  else
    column = walkTo(text, set, from, pos);
  anchor_->spot = {pos, column};
  return column;
}

// Where a walk to `column` begins: the line start, the remembered spot, or a
// spot found by walking back from it without crossing a tab.
ColumnSpot LineColumns::startFor(const TextBuffer& text, const CharacterSet& set, std::size_t lineStart,
                                 DisplayColumn column) const {
  if (!anchor_ || anchor_->lineStart != lineStart) return ColumnSpot{lineStart, DisplayColumn()};
  ColumnSpot mark = markBefore(TextBuffer::npos, column);
  ColumnSpot spot = anchor_->spot;
  if (spot.column <= column) return spot.offset >= mark.offset ? spot : mark;
  if ((spot.column - column) * backStepCost >= column - mark.column) return mark;
  while (spot.column > column) {
    std::size_t before = set.previous(text, spot.offset);
    if (text.at(before) == '\t') return mark;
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
  if (!anchor_) return;
  if (pos < anchor_->lineStart) return forget();
  // Marks before `pos` keep their columns; the rest are counted again when needed.
  while (!marks_.empty() && marks_.back().offset >= pos) marks_.pop_back();
  ColumnSpot& spot = anchor_->spot;
  if (pos > spot.offset) return;
  if (spot.offset - pos > longestPullBack) {
    spot = markBefore(pos, DisplayColumn(TextBuffer::npos));
    return;
  }
  // A character typed at `pos` can join the one before it: step back two.
  std::size_t q = pos;
  for (int i = 0; i < 2 && q > anchor_->lineStart; ++i) q = set.previous(text, q);
  if (text.findByte('\t', q, spot.offset) != spot.offset) {
    spot = markBefore(q, DisplayColumn(TextBuffer::npos));
    return;
  }
  spot.column = spot.column - set.columnsOf(text, q, spot.offset);
  spot.offset = q;
}

}  // namespace vorn
