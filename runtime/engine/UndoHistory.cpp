#include "runtime/engine/UndoHistory.h"

#include <algorithm>

namespace vorn {
namespace {

std::size_t footprint(const TextChange& change) {
  return sizeof(TextChange) + change.removed.size() + change.inserted.size();
}

std::size_t footprint(const UndoStep& step) {
  std::size_t bytes = sizeof(UndoStep);
  for (const TextChange& change : step.changes) bytes += footprint(change);
  return bytes;
}

}  // namespace

UndoStep& UndoHistory::begin(EditKind kind, bool continues, std::size_t cursor) {
  if (open_ && continues && kind != EditKind::other && !done_.empty() && done_.back().kind == kind)
    return done_.back();
  done_.push_back(UndoStep{{}, cursor, cursor, kind});
  bytes_ += sizeof(UndoStep);
  open_ = true;
  return done_.back();
}

void UndoHistory::add(UndoStep& step, TextChange change, std::size_t textSize) {
  bytes_ += footprint(change);
  step.changes.push_back(std::move(change));
  const std::size_t budget = std::max(allowance_, 2 * textSize);
  while (bytes_ > budget && done_.size() > 1) {
    bytes_ -= footprint(done_.front());
    done_.pop_front();
    // The text on disk was before the step forgotten: no undo gets back to it.
    if (clean_ == 0) cleanReachable_ = false;
    else --clean_;
  }
}

void UndoHistory::clearRedo() {
  // Called with the new step already begun: when the text on disk was among
  // the steps undone, no undo or redo gets back to it.
  if (!undone_.empty() && clean_ >= done_.size()) cleanReachable_ = false;
  for (const UndoStep& step : undone_) bytes_ -= footprint(step);
  undone_.clear();
}

void UndoHistory::markClean() {
  open_ = false;
  clean_ = done_.size();
  cleanReachable_ = true;
}

void UndoHistory::dropEmptyStep() {
  if (!done_.empty() && done_.back().changes.empty()) {
    bytes_ -= sizeof(UndoStep);
    done_.pop_back();
    open_ = false;
  }
}

const UndoStep& UndoHistory::takeUndo() {
  open_ = false;
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return undone_.back();
}

const UndoStep& UndoHistory::takeRedo() {
  open_ = false;
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return done_.back();
}

}  // namespace vorn
