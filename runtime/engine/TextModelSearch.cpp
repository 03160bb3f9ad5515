// The text model's search and replace.
#include "runtime/engine/TextModel.h"

namespace vorn {

// Both searches end here, and only after a match is accepted, so a failed one leaves cursor and
// selection alone. The mark goes off, so that the next plain move drops the selection instead of
// growing it.
void TextModel::selectMatch(const TextMatch& match) {
  history_.seal();
  goalColumn_.reset();
  mark_ = false;
  anchor_ = TextOffset(match.start);
  cursor_ = TextOffset(match.end);
}

bool TextModel::findFrom(std::string_view pattern, TextOffset from, TextOffset limit, bool matchCase) {
  std::optional<TextMatch> match = characters_->find(buffer_, pattern, from.value, matchCase);
  // A match may end exactly at `limit`, but not past it.
  if (!match || TextOffset(match->end) > limit) return false;
  selectMatch(*match);
  return true;
}

bool TextModel::findBefore(std::string_view pattern, TextOffset before, bool matchCase) {
  std::optional<TextMatch> match = characters_->findBack(buffer_, pattern, before.value, matchCase);
  if (!match) return false;
  selectMatch(*match);
  return true;
}

void TextModel::replaceSelection(std::string_view with) {
  auto s = selection();
  if (!s) return;
  asOwnStep([&] {
    UndoStep& step = beginStep(EditKind::other, false);
    apply(step, s->start, s->length(), Text(with));
    endStep(step, s->start + with.size());
  });
}

std::size_t TextModel::replaceAll(std::string_view pattern, std::string_view with, bool matchCase,
                                  TextOffset from, TextOffset& limit, bool joinPrevious) {
  // Returns before a step is begun, so the history stays untouched.
  if (pattern.empty()) return 0;
  if (!joinPrevious) history_.seal();
  UndoStep& step = beginStep(EditKind::replaceAll, joinPrevious);
  std::size_t count = 0;
  TextOffset pos = from;
  TextOffset cursor = cursor_;
  while (true) {
    std::optional<TextMatch> match = characters_->find(buffer_, pattern, pos.value, matchCase);
    if (!match || TextOffset(match->end) > limit) break;
    std::size_t length = match->end - match->start;
    apply(step, TextOffset(match->start), length, Text(with));
    // The bound follows the bytes behind it: with `limit` at 100, a match of 5 replaced by 8 makes
    // it 103. `noLimit` must stay as it is to go on meaning no bound.
    if (limit != noLimit) limit = limit - length + with.size();
    // The search goes on after what was put in, so replacing "a" by "aa" never matches its own
    // result.
    pos = TextOffset(match->start + with.size());
    cursor = pos;
    ++count;
  }
  // Without a match the cursor stays and the empty step is dropped, but the selection and the mark
  // still go.
  endStep(step, cursor);
  return count;
}

}  // namespace vorn
