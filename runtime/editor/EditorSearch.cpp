// The editor's search and replace.
#include "runtime/editor/Editor.h"

namespace vorn {

// Puts the anchor at the start of the match and the cursor at its end, which makes it the
// selection that replaceSelection() then acts on.
void Editor::selectMatch(std::size_t pos, std::size_t length) {
  history_.seal();
  goalColumn_.reset();
  mark_ = false;
  anchor_ = pos;
  cursor_ = pos + length;
}

bool Editor::findFrom(std::string_view pattern, std::size_t from, std::size_t limit, bool matchCase) {
  std::size_t pos = buffer_.find(pattern, from, matchCase);
  // Checking the first match is enough, as a later one would end still further beyond the limit.
  if (pos == TextBuffer::npos || pos + pattern.size() > limit) return false;
  selectMatch(pos, pattern.size());
  return true;
}

bool Editor::findBefore(std::string_view pattern, std::size_t before, bool matchCase) {
  std::size_t pos = buffer_.findBack(pattern, before, matchCase);
  if (pos == TextBuffer::npos) return false;
  selectMatch(pos, pattern.size());
  return true;
}

void Editor::replaceSelection(std::string_view with) {
  auto s = selection();
  if (!s) return;
  asOwnStep([&] {
    UndoStep& step = beginStep(EditKind::other, false);
    apply(step, s->start.value, s->length(), with);
    endStep(step, s->start.value + with.size());
  });
}

std::size_t Editor::replaceAll(std::string_view pattern, std::string_view with, bool matchCase,
                               std::size_t from, std::size_t& limit, bool joinPrevious) {
  if (pattern.empty()) return 0;
  if (!joinPrevious) history_.seal();
  UndoStep& step = beginStep(EditKind::replaceAll, joinPrevious);
  std::size_t count = 0;
  std::size_t pos = from;
  std::size_t cursor = cursor_;
  while (true) {
    std::size_t match = buffer_.find(pattern, pos, matchCase);
    if (match == TextBuffer::npos || match + pattern.size() > limit) break;
    apply(step, match, pattern.size(), with);
    // The limit moves with the text it marks, and the caller sees the new value through the
    // reference. The match ends at or before it, so the subtraction cannot go below zero.
    if (limit != TextBuffer::npos) limit = limit - pattern.size() + with.size();
    // Searching on after the inserted text lets the loop end even when that text contains the
    // pattern.
    pos = match + with.size();
    cursor = pos;
    ++count;
  }
  // The cursor ends behind the last replacement, or stays where it was when nothing matched.
  endStep(step, cursor);
  return count;
}

}  // namespace vorn
