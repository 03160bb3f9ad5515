// The editor's search and replace.
#include "runtime/engine/Editor.h"

namespace vorn {

void Editor::selectMatch(std::size_t pos, std::size_t length) {
  // Sealing keeps edits made after the jump out of the undo step before it; with the mark off, the
  // next plain movement drops the match's selection instead of growing it.
  history_.seal();
  goalColumn_.reset();
  mark_ = false;
  anchor_ = pos;
  cursor_ = pos + length;
}

bool Editor::findFrom(std::string_view pattern, std::size_t from, std::size_t limit, bool matchCase) {
  std::optional<TextMatch> match = characters_->find(buffer_, pattern, from, matchCase);
  // Only the first match from `from` is tried; if it ends past `limit`, cursor and selection stay
  // as they were.
  if (!match || match->end > limit) return false;
  selectMatch(match->start, match->end - match->start);
  return true;
}

bool Editor::findBefore(std::string_view pattern, std::size_t before, bool matchCase) {
  std::optional<TextMatch> match = characters_->findBack(buffer_, pattern, before, matchCase);
  if (!match) return false;
  selectMatch(match->start, match->end - match->start);
  return true;
}

void Editor::replaceSelection(std::string_view with) {
  auto s = selection();
  if (!s) return;
  asOwnStep([&] {
    UndoStep& step = beginStep(EditKind::other, false);
    apply(step, s->start.value, s->length(), Text(with));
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
    std::optional<TextMatch> match = characters_->find(buffer_, pattern, pos, matchCase);
    if (!match || match->end > limit) break;
    std::size_t length = match->end - match->start;
    apply(step, match->start, length, Text(with));
    // Keeps `limit` at the same place in the text: with limit 20, a match at 5 to 8 replaced by 5
    // bytes gives 22. npos must stay untouched to go on meaning no limit.
    if (limit != TextBuffer::npos) limit = limit - length + with.size();
    // Resumes after the inserted bytes, so replacing "a" by "aa" never matches its own output.
    pos = match->start + with.size();
    cursor = pos;
    ++count;
  }
  // Unlike asOwnStep, nothing is sealed here, which leaves the step open for a following call with
  // `joinPrevious`.
  endStep(step, cursor);
  return count;
}

}  // namespace vorn
