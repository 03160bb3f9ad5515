#include "runtime/engine/UndoHistory.h"

namespace vorn {

UndoStep& UndoHistory::begin(EditKind kind, bool continues, std::size_t cursor) {
  if (open_ && continues && kind != EditKind::other && !done_.empty() && done_.back().kind == kind)
    return done_.back();
  done_.push_back(UndoStep{{}, cursor, cursor, kind});
  open_ = true;
  return done_.back();
}

void UndoHistory::clearRedo() {
  // Called with the new step already begun: when the text on disk was among
  // the steps undone, no undo or redo gets back to it.
  if (!undone_.empty() && clean_ >= done_.size()) cleanReachable_ = false;
  undone_.clear();
}

void UndoHistory::markClean() {
  open_ = false;
  clean_ = done_.size();
  cleanReachable_ = true;
}

void UndoHistory::dropEmptyStep() {
  if (!done_.empty() && done_.back().changes.empty()) {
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
