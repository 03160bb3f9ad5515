// The text model's changes to the text: the undoable primitive, typing, deleting,
// pasting, undo and redo.
#include <algorithm>

#include "runtime/engine/TextModel.h"

namespace vorn {

UndoStep& TextModel::beginStep(EditKind kind, bool continues) {
  goalColumn_.reset();
  return history_.begin(kind, continues, cursor_.value);
}

void TextModel::replaceBytes(TextOffset pos, std::size_t removeLength, std::string_view insert) {
  lineColumns_.beforeEdit(buffer_, *characters_, pos.value, removeLength);
  buffer_.erase(pos.value, removeLength);
  buffer_.insert(pos.value, insert);
  lineColumns_.afterEdit(buffer_, *characters_, pos.value, insert.size());
  if (changeListener_) changeListener_(pos, removeLength, insert.size());
}

void TextModel::apply(UndoStep& step, TextOffset pos, std::size_t removeLength, Text insert) {
  if (removeLength == 0 && insert.empty()) return;
  history_.clearRedo();
  TextChange change{pos.value, buffer_.slice(pos.value, removeLength), std::move(insert)};
  replaceBytes(pos, removeLength, change.inserted);
  history_.add(step, std::move(change), buffer_.size());
}

void TextModel::endStep(UndoStep& step, TextOffset cursor) {
  // What went in may have joined the character after it: the cursor goes past both.
  if (!characters_->isBoundary(buffer_, cursor.value)) cursor = nextCharacter(previousCharacter(cursor));
  cursor_ = cursor;
  step.cursorAfter = cursor.value;
  anchor_.reset();
  mark_ = false;
  if (step.changes.empty()) history_.dropEmptyStep();
}

void TextModel::deleteRange(TextOffset start, TextOffset end, EditKind kind) {
  if (start >= end || !mayTake(end - start)) return;
  bool continues = false;
  if (const UndoStep* last = history_.last(); last && !last->changes.empty())
    continues = TextOffset(last->changes.back().pos) == (kind == EditKind::backspace ? end : start);
  UndoStep& step = beginStep(kind, continues);
  apply(step, start, end - start, {});
  endStep(step, start);
}

bool TextModel::deleteSelection() {
  auto s = selection();
  if (!s) return false;
  asOwnStep([&] { deleteRange(s->start, s->end, EditKind::other); });
  return true;
}

void TextModel::insertReplacingSelection(Text insert, EditKind kind, bool continues) {
  auto s = selection();
  if (s && !mayTake(s->length())) return;
  if (s) continues = false;
  UndoStep& step = beginStep(kind, continues);
  TextOffset pos = cursor_;
  if (s) {
    apply(step, s->start, s->length(), {});
    pos = s->start;
  }
  TextOffset end = pos + insert.size();
  apply(step, pos, 0, std::move(insert));
  endStep(step, end);
}

bool TextModel::typingContinues(std::string_view typed) const {
  const UndoStep* last = history_.last();
  if (!last || last->kind != EditKind::typing || last->changes.empty()) return false;
  const TextChange& change = last->changes.back();
  if (change.inserted.empty() || TextOffset(change.pos + change.inserted.size()) != cursor_) return false;
  // A new word starts a new step: the word and the blanks after it are one.
  const CharacterSet& set = *characters_;
  bool wordBefore = set.isWordCharacter(buffer_, previousCharacter(cursor_).value);
  return !(set.isWordCharacter(TextBuffer(Text(typed), 1), 0) && !wordBefore);
}

void TextModel::typeBytes(std::string_view bytes) {
  bool continues = typingContinues(bytes);
  if (!insertMode && !selection()) {
    std::size_t replaced = cursor_ < lineEndAt(cursor_) ? nextCharacter(cursor_) - cursor_ : 0;
    UndoStep& step = beginStep(EditKind::typing, continues);
    apply(step, cursor_, replaced, Text(bytes));
    endStep(step, cursor_ + bytes.size());
    return;
  }
  insertReplacingSelection(Text(bytes), EditKind::typing, continues);
}

void TextModel::typeByte(std::uint8_t byte) {
  const char typed = static_cast<char>(byte);
  typeBytes(std::string_view(&typed, 1));
}

bool TextModel::tryTypeCharacter(char32_t c) {
  std::optional<Text> bytes = characters_->encode(c);
  if (!bytes) return false;
  typeBytes(*bytes);
  return true;
}

TextOffset TextModel::indentEnd(TextOffset lineStart) const {
  std::size_t pos = lineStart.value;
  while (pos < buffer_.size() && (buffer_.at(pos) == ' ' || buffer_.at(pos) == '\t')) ++pos;
  return TextOffset(pos);
}

void TextModel::newLine() {
  Text inserted = "\n";
  if (autoIndent) {
    TextOffset start = lineStartAt(cursor_);
    TextOffset indent = std::min(indentEnd(start), cursor_);
    inserted += buffer_.slice(start.value, indent - start);
  }
  asOwnStep([&] { insertReplacingSelection(inserted, EditKind::other, false); });
}

void TextModel::tab() {
  if (selection()) return indentLines();
  typeByte('\t');
}

void TextModel::backTab() { unindentLines(); }

void TextModel::backspace() {
  if (deleteSelection() || cursor_ == TextOffset()) return;
  deleteRange(previousCharacter(cursor_), cursor_, EditKind::backspace);
}

void TextModel::deleteForward() {
  if (deleteSelection() || cursor_ >= textEnd()) return;
  deleteRange(cursor_, nextCharacter(cursor_), EditKind::deleteForward);
}

void TextModel::deleteLine() {
  TextOffset start = lineStartAt(cursor_);
  TextOffset end = lineEndAt(cursor_);
  if (end < textEnd()) end = end + 1;
  asOwnStep([&] { deleteRange(start, end, EditKind::other); });
}

void TextModel::deleteWordLeft() {
  if (deleteSelection() || cursor_ == TextOffset()) return;
  TextOffset start = lineStartAt(cursor_);
  TextOffset from = start == cursor_ ? cursor_ - 1 : std::max(wordLeftOf(cursor_), start);
  asOwnStep([&] { deleteRange(from, cursor_, EditKind::other); });
}

void TextModel::deleteWordRight() {
  if (deleteSelection() || cursor_ >= textEnd()) return;
  TextOffset end = lineEndAt(cursor_);
  TextOffset to = end == cursor_ ? cursor_ + 1 : std::min(wordRightOf(cursor_), end);
  asOwnStep([&] { deleteRange(cursor_, to, EditKind::other); });
}

// What is kept is never longer than what came: filtered where it lies.
Text TextModel::filterPaste(Text pasted) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pasted.size(); ++i) {
    auto c = static_cast<std::uint8_t>(pasted[i]);
    if (c == '\r') {
      pasted[kept++] = '\n';
      if (i + 1 < pasted.size() && pasted[i + 1] == '\n') ++i;
    } else if (c >= 32 ? c != 127 : (c == '\t' || c == '\n')) {
      pasted[kept++] = static_cast<char>(c);
    }
  }
  pasted.resize(kept);
  return pasted;
}

void TextModel::pasteText(Text pasted) {
  Text filtered = filterPaste(std::move(pasted));
  if (filtered.empty()) return;
  asOwnStep([&] { insertReplacingSelection(std::move(filtered), EditKind::other, false); });
}

// A step made while the text was in the PC set may bring back bytes that are
// no UTF-8: the text then goes back to the PC set, the only one it fits.
void TextModel::replay(const UndoStep& step, bool backwards) {
  bool utf8 = characters_->kind() == CharsetKind::utf8;
  bool maybeBroken = false;
  auto replayChange = [&](const TextChange& change) {
    const Text& now = backwards ? change.inserted : change.removed;
    const Text& then = backwards ? change.removed : change.inserted;
    replaceBytes(TextOffset(change.pos), now.size(), then);
    if (utf8 && !isValidUtf8Around(buffer_, change.pos, change.pos + then.size())) maybeBroken = true;
  };
  if (backwards)
    std::for_each(step.changes.rbegin(), step.changes.rend(), replayChange);
  else
    std::for_each(step.changes.begin(), step.changes.end(), replayChange);
  if (maybeBroken && !isValidUtf8(buffer_)) useCharacterSet(CharsetKind::pc);
  cursor_ = characterStartAt(std::min(TextOffset(backwards ? step.cursorBefore : step.cursorAfter), textEnd()));
  anchor_.reset();
  mark_ = false;
  goalColumn_.reset();
}

// The text is walked back through the changes since it was on disk: the
// bytes before the first place any change touched, and as many at the end,
// are as they were, so only the span between is rebuilt as it was and
// compared. A span too long to copy lightly (a replace-all across a big text)
// counts as a difference: at worst an unchanged text is kept once more than
// needed.
bool TextModel::differsFromDisk() const {
  constexpr std::size_t longestCompared = 1 << 20;
  if (lineEnds_ != lineEndsOnDisk_) return true;
  if (history_.atClean()) return false;
  std::optional<std::size_t> clean = history_.cleanSteps();
  if (!clean) return true;
  const std::deque<UndoStep>& steps = history_.done();
  auto since = [&](auto visit) {
    for (auto step = steps.rbegin(); step != steps.rend() - static_cast<long>(*clean); ++step)
      for (auto change = step->changes.rbegin(); change != step->changes.rend(); ++change) visit(*change);
  };
  std::size_t size = buffer_.size();  // of the text after the change looked at
  std::size_t front = size;
  std::size_t back = size;
  since([&](const TextChange& change) {
    front = std::min(front, change.pos);
    back = std::min(back, size - change.pos - change.inserted.size());
    size = size - change.inserted.size() + change.removed.size();
  });
  if (size != buffer_.size()) return true;
  if (front + back >= size) return false;
  if (size - back - front > longestCompared) return true;
  Text span = buffer_.slice(front, size - back - front);
  since([&](const TextChange& change) { span.replace(change.pos - front, change.inserted.size(), change.removed); });
  return !buffer_.holds(front, span);
}

bool TextModel::undo() {
  if (!history_.canUndo()) return false;
  replay(history_.takeUndo(), true);
  return true;
}

bool TextModel::redo() {
  if (!history_.canRedo()) return false;
  replay(history_.takeRedo(), false);
  return true;
}

}  // namespace vorn
