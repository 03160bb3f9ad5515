// The editor's block commands: the mark, the clipboard, line indentation.
#include <algorithm>
#include <vector>

#include "runtime/core/CodePage437.h"
#include "runtime/engine/DisplayColumns.h"
#include "runtime/engine/Editor.h"

namespace vorn {

void Editor::toggleMark() {
  history_.seal();
  mark_ = !mark_;
  if (mark_)
    anchor_ = cursor_;
  else
    anchor_.reset();
}

void Editor::selectAll() {
  history_.seal();
  mark_ = false;
  anchor_ = 0;
  cursor_ = buffer_.size();
}

void Editor::copy() {
  auto s = selection();
  mark_ = false;
  if (s) clipboard_ = buffer_.slice(s->start.value, s->length());
}

void Editor::cut() {
  if (!selection()) return;
  copy();
  deleteSelection();
}

// Bytes copied while the text was in the PC set go into UTF-8 as the
// characters they showed, never as bytes that are no UTF-8.
void Editor::paste() {
  if (clipboard_.empty()) return;
  bool convert = characters_->kind() == CharsetKind::utf8 && !isValidUtf8(clipboard_);
  Text pasted = convert ? cp437::toUtf8KeepingControls(clipboard_) : clipboard_;
  asOwnStep([&] { insertReplacingSelection(std::move(pasted), EditKind::other, false); });
}

Selection Editor::selectionOrCursor() const { return selection().value_or(Selection{cursor(), cursor()}); }

Selection Editor::selectedLines() const {
  Selection s = selectionOrCursor();
  std::size_t end = s.end.value;
  // A selection ending at the start of a line leaves that line out.
  if (end > s.start.value && buffer_.at(end - 1) == '\n') --end;
  return {TextOffset(buffer_.lineStart(s.start.value)), TextOffset(end)};
}

void Editor::forEachSelectedLine(void (Editor::*edit)(UndoStep&, std::size_t), Selection lines) {
  std::vector<std::size_t> starts;
  for (std::size_t start = lines.start.value;; start = lineBelow(start)) {
    starts.push_back(start);
    if (lineEndAt(start) >= lines.end.value || lineBelow(start) == TextBuffer::npos) break;
  }
  bool selected = selection().has_value();
  std::size_t oldSize = buffer_.size();
  Selection whole = selectionOrCursor();
  asOwnStep([&] {
    UndoStep& step = beginStep(EditKind::other, false);
    // From the last line up, so that the offsets of the lines above stay true.
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) (this->*edit)(step, *start);
    long delta = static_cast<long>(buffer_.size()) - static_cast<long>(oldSize);
    long end = std::max(static_cast<long>(whole.end.value) + delta, static_cast<long>(lines.start.value));
    endStep(step, static_cast<std::size_t>(end));
  });
  if (selected) anchor_ = lines.start.value;
}

void Editor::indentLine(UndoStep& step, std::size_t lineStart) {
  if (lineStart < buffer_.size() && buffer_.at(lineStart) != '\n') apply(step, lineStart, 0, "\t");
}

void Editor::unindentLine(UndoStep& step, std::size_t lineStart) {
  std::size_t count = 0;
  if (lineStart < buffer_.size() && buffer_.at(lineStart) == '\t') {
    count = 1;
  } else {
    while (count < static_cast<std::size_t>(tabWidth) && lineStart + count < buffer_.size() && buffer_.at(lineStart + count) == ' ')
      ++count;
  }
  apply(step, lineStart, count, {});
}

void Editor::indentLines() { forEachSelectedLine(&Editor::indentLine, selectedLines()); }
void Editor::unindentLines() { forEachSelectedLine(&Editor::unindentLine, selectedLines()); }

}  // namespace vorn
