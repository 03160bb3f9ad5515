#include "runtime/engine/DrawnRows.h"

#include <utility>

namespace vorn {

void DrawnRows::beginFrame(const Look& look, bool reuse) {
  if (look != look_ || !reuse) {
    look_ = look;
    for (Row& row : last_) row.drawn = false;
  }
  taken_ = 0;
  walked_ = 0;
}

// The rows change places between the frames, so that their cells are never
// allocated again; each row handed out is marked drawn or not here.
DrawnRows::Row& DrawnRows::next(TextOffset line) {
  if (taken_ == frame_.size()) frame_.emplace_back();
  Row& row = frame_[taken_++];
  while (walked_ < lastRows_ && last_[walked_].line < line) ++walked_;
  if (walked_ < lastRows_ && last_[walked_].drawn && last_[walked_].line == line) {
    std::swap(row, last_[walked_++]);
  } else {
    row.drawn = false;
  }
  return row;
}

void DrawnRows::endFrame() {
  std::swap(last_, frame_);
  lastRows_ = taken_;
}

// A row stays as it was when the change begins after its line end, and
// moves with the text when the change ends before the line feed ahead of
// its line; else it is drawn again. The rows stay in order: those dropped
// stand at `pos`, between the two kinds.
void DrawnRows::followChange(TextOffset pos, std::size_t removed, std::size_t inserted) {
  for (std::size_t i = 0; i < lastRows_; ++i) {
    Row& row = last_[i];
    if (row.lineEnd < pos) continue;
    if (row.line > pos + removed) {
      row.line = row.line - removed + inserted;
      row.lineEnd = row.lineEnd - removed + inserted;
      continue;
    }
    row.drawn = false;
    row.line = row.lineEnd = pos;
  }
}

}  // namespace vorn
