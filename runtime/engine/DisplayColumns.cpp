#include "runtime/engine/DisplayColumns.h"

#include <algorithm>

namespace vorn {

namespace {

// A walk back from the remembered spot is taken while it is much shorter
// than one from the line start (a step back costs more than one forward).
constexpr std::size_t backStepCost = 8;
// An edit further back than this before the remembered spot sends it back
// to the last mark before the edit, rather than counting the columns between.
constexpr std::size_t longestPullBack = 4096;
// How many bytes a walk to a column searches for a tab at once.
constexpr std::size_t tabSearchStretch = 4096;

}  // namespace

DisplayColumn nextTabStop(DisplayColumn column) {
  constexpr auto width = static_cast<std::size_t>(tabWidth);
  return DisplayColumn((column.value / width + 1) * width);
}

ColumnSpot LineColumns::markBefore(std::size_t pos, DisplayColumn column) const {
  auto after = std::partition_point(marks_.begin(), marks_.end(), [&](const Mark& mark) {
    return mark.spot.offset <= pos && mark.spot.column <= column;
  });
  return after == marks_.begin() ? ColumnSpot{anchor_->lineStart, DisplayColumn()} : (after - 1)->spot;
}

// The column of `pos`, walking forward from `from` a stretch at a time and
// leaving marks behind past the last one.
DisplayColumn LineColumns::walkTo(const TextBuffer& text, const CharacterSet& set, ColumnSpot from,
                                  std::size_t pos) {
  DisplayColumn column = from.column;
  std::size_t p = from.offset;
  bool tabSeen = false;
  std::size_t seenFrom = from.offset;  // tabs before this were not looked at
  while (p < pos) {
    std::size_t stretchEnd = p + std::min(pos - p, markSpacing_);
    std::size_t tab = text.findByte('\t', p, stretchEnd);
    ColumnStep step = set.spanColumns(text, p, tab, TextBuffer::npos);
    column = column + step.columns;
    p = step.offset;  // past the stretch's end when a character crosses it
    if (tab < stretchEnd) {
      column = nextTabStop(column);
      p = tab + 1;
      tabSeen = true;
    }
    std::size_t lastMark = marks_.empty() ? anchor_->lineStart : marks_.back().spot.offset;
    if (p < pos && p > lastMark && p - lastMark >= markSpacing_) {
      marks_.push_back({{p, column}, tabSeen || seenFrom != lastMark});
      tabSeen = false;
      seenFrom = p;
    }
  }
  return column;
}

bool LineColumns::markAhead(const TextBuffer& text, const CharacterSet& set, std::size_t lineEnd,
                            std::size_t bytes) {
  if (!anchor_) return false;
  ColumnSpot from = marks_.empty() ? ColumnSpot{anchor_->lineStart, DisplayColumn()} : marks_.back().spot;
  if (lineEnd - from.offset <= markSpacing_) return false;
  // The walk may end inside a character: it stops after it, which is as good.
  std::size_t marksBefore = marks_.size();
  walkTo(text, set, from, from.offset + std::min(bytes, lineEnd - from.offset));
  return marks_.size() > marksBefore;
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

void LineColumns::beforeEdit(const TextBuffer& text, const CharacterSet& set, std::size_t pos, std::size_t removed) {
  shift_.reset();
  if (!anchor_) return;
  if (pos < anchor_->lineStart) return forget();
  // A character typed at `pos` can join the ones around it: the stretch
  // counted again takes in two more on either side.
  std::size_t q = pos;
  for (int i = 0; i < 2 && q > anchor_->lineStart; ++i) q = set.previous(text, q);
  std::size_t r = pos + removed;
  bool counted = set.isBoundary(text, r);
  for (int i = 0; i < 2 && counted && r < text.size() && text.at(r) != '\n'; ++i) r = set.next(text, r);
  counted = counted && text.findByte('\t', q, r) == r && text.findByte('\n', q, r) == r && !set.pairsAlongRun(text, r) &&
            !set.pairsAlongRun(text, q);
  // Marks before `pos` keep their columns; those behind the stretch move if
  // no tab comes between; the rest are counted again when needed.
  auto kept = std::partition_point(marks_.begin(), marks_.end(), [&](const Mark& m) { return m.spot.offset < pos; });
  auto behind = std::partition_point(kept, marks_.end(), [&](const Mark& m) { return m.spot.offset < r; });
  if (counted && behind != marks_.end() && text.findByte('\t', r, behind->spot.offset) == behind->spot.offset) {
    auto untilTab = std::find_if(behind + 1, marks_.end(), [](const Mark& m) { return m.tabBefore; });
    shift_ = Shift{q, r, set.columnsOf(text, q, r), removed, std::vector<Mark>(behind, untilTab)};
    // The first mark moved follows the last one kept: whether a tab lies
    // between them is looked up, unless that is far.
    std::size_t lastKept = kept == marks_.begin() ? anchor_->lineStart : (kept - 1)->spot.offset;
    shift_->marks.front().tabBefore =
        q - lastKept > 2 * markSpacing_ || text.findByte('\t', lastKept, q) != q;
  }
  marks_.erase(kept, marks_.end());
  ColumnSpot& spot = anchor_->spot;
  if (pos > spot.offset) return;
  if (spot.offset - pos > longestPullBack || text.findByte('\t', q, spot.offset) != spot.offset) {
    spot = markBefore(q, DisplayColumn(TextBuffer::npos));
    return;
  }
  spot.column = spot.column - set.columnsOf(text, q, spot.offset);
  spot.offset = q;
}

void LineColumns::afterEdit(const TextBuffer& text, const CharacterSet& set, std::size_t pos, std::size_t inserted) {
  if (!shift_) return;
  Shift shift = std::move(*shift_);
  shift_.reset();
  std::size_t to = shift.to - shift.removed + inserted;
  if (to > text.size() || !set.isBoundary(text, to) || text.findByte('\t', pos, pos + inserted) != pos + inserted ||
      text.findByte('\n', pos, pos + inserted) != pos + inserted)
    return;
  ColumnStep step = set.spanColumns(text, shift.from, to, TextBuffer::npos);
  if (step.offset != to) return;
  for (Mark& mark : shift.marks) {
    mark.spot.offset = mark.spot.offset - shift.to + to;
    mark.spot.column = DisplayColumn(mark.spot.column.value - shift.columns + step.columns);
    marks_.push_back(mark);
  }
}

}  // namespace vorn
