// The text model's block commands: the mark, the clipboard, line indentation.
#include <algorithm>
#include <vector>

#include "runtime/core/CodePage437.h"
#include "runtime/engine/DisplayColumns.h"
#include "runtime/engine/TextModel.h"

namespace vorn {

void TextModel::toggleMark() {
  history_.seal();
  mark_ = !mark_;
  if (mark_)
    anchor_ = cursor_;
  else
    anchor_.reset();
}

void TextModel::selectAll() {
  history_.seal();
  mark_ = false;
  anchor_ = TextOffset();
  cursor_ = textEnd();
}

void TextModel::copy() {
  auto s = selection();
  mark_ = false;
  if (s && mayTake(s->length())) clipboard_ = buffer_.slice(s->start.value, s->length());
}

void TextModel::cut() {
  auto s = selection();
  if (!s || !mayTake(s->length())) return;
  copy();
  deleteSelection();
}

// Bytes copied while the text was in the PC set go into UTF-8 as the
// characters they showed, never as bytes that are no UTF-8.
void TextModel::paste() {
  if (clipboard_.empty()) return;
  bool convert = characters_->kind() == CharsetKind::utf8 && !isValidUtf8(clipboard_);
  Text pasted = convert ? cp437::toUtf8KeepingControls(clipboard_) : clipboard_;
  asOwnStep([&] { insertReplacingSelection(std::move(pasted), EditKind::other, false); });
}

Selection TextModel::selectionOrCursor() const { return selection().value_or(Selection{cursor(), cursor()}); }

Selection TextModel::selectedLines() const {
  Selection s = selectionOrCursor();
  TextOffset end = s.end;
  // A selection ending at the start of a line leaves that line out.
  if (end > s.start && buffer_.at(end.value - 1) == '\n') end = end - 1;
  return {lineStartAt(s.start), end};
}

std::vector<TextOffset> TextModel::lineStartsIn(Selection lines) const {
  std::vector<TextOffset> starts{lines.start};
  while (lineEndAt(starts.back()) < lines.end) {
    std::optional<TextOffset> below = lineBelow(starts.back());
    if (!below) break;
    starts.push_back(*below);
  }
  return starts;
}

void TextModel::forEachSelectedLine(void (TextModel::*edit)(UndoStep&, TextOffset), Selection lines) {
  std::vector<TextOffset> starts = lineStartsIn(lines);
  bool selected = selection().has_value();
  std::size_t oldSize = buffer_.size();
  Selection whole = selectionOrCursor();
  asOwnStep([&] {
    UndoStep& step = beginStep(EditKind::other, false);
    // From the last line up, so that the offsets of the lines above stay true.
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) (this->*edit)(step, *start);
    long delta = static_cast<long>(buffer_.size()) - static_cast<long>(oldSize);
    long end = std::max(static_cast<long>(whole.end.value) + delta, static_cast<long>(lines.start.value));
    endStep(step, TextOffset(static_cast<std::size_t>(end)));
  });
  if (selected) anchor_ = lines.start;
}

void TextModel::indentLine(UndoStep& step, TextOffset lineStart) {
  if (lineStart < textEnd() && buffer_.at(lineStart.value) != '\n') apply(step, lineStart, 0, "\t");
}

void TextModel::unindentLine(UndoStep& step, TextOffset lineStart) {
  std::size_t count = 0;
  std::size_t pos = lineStart.value;
  if (pos < buffer_.size() && buffer_.at(pos) == '\t') {
    count = 1;
  } else {
    const auto most = static_cast<std::size_t>(tabWidth);
    while (count < most && pos + count < buffer_.size() && buffer_.at(pos + count) == ' ') ++count;
  }
  apply(step, lineStart, count, {});
}

void TextModel::indentLines() { forEachSelectedLine(&TextModel::indentLine, selectedLines()); }
void TextModel::unindentLines() { forEachSelectedLine(&TextModel::unindentLine, selectedLines()); }

}  // namespace vorn
