#pragma once
// Every change to the text, kept as the bytes removed and inserted at an
// offset, grouped into the steps a person undoes at once: a typed word, a
// run of Backspace or Del, a paste, a cut, a replace-all. Undoing every step
// gives the text back byte for byte; a new change after an undo drops the
// steps that could have been redone. The history holds at most its budget
// (its allowance, or twice the text when that is more): past it the oldest
// steps are forgotten, the newest one never.
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "runtime/core/Text.h"

namespace vorn {

struct TextChange {
  std::size_t pos = 0;
  Text removed;
  Text inserted;
};

// What kind of edit opened a step; only typing and the deletion runs merge.
enum class EditKind { typing, backspace, deleteForward, replaceAll, other };

struct UndoStep {
  std::vector<TextChange> changes;  // in the order they were made
  std::size_t cursorBefore = 0;
  std::size_t cursorAfter = 0;
  EditKind kind = EditKind::other;
};

// What the history may always hold, however small the text.
inline constexpr std::size_t undoAllowance = std::size_t{8} << 20;

class UndoHistory {
 public:
  // Tests take a tiny allowance, so that steps are forgotten early.
  explicit UndoHistory(std::size_t allowance = undoAllowance) : allowance_(allowance) {}

  // The step the next change belongs to: the open one when `kind` continues
  // it (`continues` says the caller found the edit adjacent and mergeable),
  // otherwise a new one starting with the cursor at `cursor`.
  UndoStep& begin(EditKind kind, bool continues, std::size_t cursor);
  // Adds `change` to `step` (the one begin gave; it stays valid), then
  // forgets the oldest steps while the history is over its budget for a text
  // of `textSize` bytes.
  void add(UndoStep& step, TextChange change, std::size_t textSize);
  // Any movement or command ends the open step.
  void seal() { open_ = false; }
  // A change was made: what was undone can no longer be redone.
  void clearRedo();
  // A step that changed nothing is forgotten.
  void dropEmptyStep();

  const UndoStep* last() const { return open_ && !done_.empty() ? &done_.back() : nullptr; }
  bool canUndo() const { return !done_.empty(); }
  // The steps that made the text what it is (those still kept), the first one first.
  const std::deque<UndoStep>& done() const { return done_; }
  // The bytes the history holds, its steps' own size included.
  std::size_t bytes() const { return bytes_; }
  bool canRedo() const { return !undone_.empty(); }
  // The step to apply backwards (undo) or forwards again (redo); moved over.
  const UndoStep& takeUndo();
  const UndoStep& takeRedo();

  // The text as it stands now is the one on disk (loaded or just saved);
  // undoing or redoing back to this point makes it so again.
  void markClean();
  bool atClean() const { return cleanReachable_ && done_.size() == clean_; }
  // How many of the steps done were done when the text was on disk; nothing
  // when undoing cannot get back there.
  std::optional<std::size_t> cleanSteps() const {
    if (!cleanReachable_ || clean_ > done_.size()) return std::nullopt;
    return clean_;
  }

 private:
  std::deque<UndoStep> done_;  // a deque: forgetting the oldest keeps the newest where it is
  std::vector<UndoStep> undone_;
  std::size_t allowance_;
  std::size_t bytes_ = 0;
  bool open_ = false;
  std::size_t clean_ = 0;  // the steps done when the text was last on disk
  bool cleanReachable_ = true;
};

}  // namespace vorn
