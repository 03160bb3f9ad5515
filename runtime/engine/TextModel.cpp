// The text model's state and movement.
#include "runtime/engine/TextModel.h"

#include <algorithm>

#include "runtime/engine/DisplayColumns.h"

namespace vorn {

TextModel::TextModel(Text text, TextOffset cursor, CharsetKind charset, LineEnds lineEnds)
    : TextModel(TextBuffer(std::move(text)), cursor, charset, lineEnds) {}

// The buffer is moved in before the cursor is clamped, because `textEnd()` reads `buffer_`; this
// follows the order the members are declared in. The PC set is in place first, so a text that
// turns out not to be valid UTF-8 stays in it when `useCharacterSet` refuses.
TextModel::TextModel(TextBuffer buffer, TextOffset cursor, CharsetKind charset, LineEnds lineEnds)
    : buffer_(std::move(buffer)),
      characters_(&pcCharacters()),
      lineEnds_(lineEnds),
      lineEndsOnDisk_(lineEnds),
      cursor_(std::min(cursor, textEnd())) {
  useCharacterSet(charset);
}

bool TextModel::useCharacterSet(CharsetKind kind) {
  // Checked before anything changes, so a refusal leaves the set, the cursor and the kept column
  // as they were.
  if (kind == CharsetKind::utf8 && !isValidUtf8(buffer_)) return false;
  characters_ = &characterSet(kind);
  lineColumns_.forget();
  goalColumn_.reset();
  // An offset between two characters of the old set may lie inside one of the new: with the bytes
  // C3 A9, a cursor at 1 goes back to 0 in UTF-8.
  cursor_ = characterStartAt(cursor_);
  if (anchor_) anchor_ = characterStartAt(*anchor_);
  return true;
}

// The cursor and the anchor stand between characters, never inside one.
TextOffset TextModel::characterStartAt(TextOffset pos) const {
  return characters_->isBoundary(buffer_, pos.value) ? pos : previousCharacter(pos);
}

LineNumber TextModel::line() const { return LineNumber(buffer_.lineOf(cursor_.value)); }

DisplayColumn TextModel::column() const { return columnOf(lineStartAt(cursor_), cursor_); }

std::optional<TextOffset> TextModel::lineBelow(TextOffset lineStart) const {
  TextOffset end = lineEndAt(lineStart);
  // A line feed's offset is always below the text's size, so an end equal to it means no line
  // follows. In "a\n" the first line ends at 1 of 2, and the empty line at 2 is still found.
  if (end == textEnd()) return std::nullopt;
  return end + 1;
}

std::optional<TextOffset> TextModel::lineAbove(TextOffset lineStart) const {
  if (lineStart == TextOffset()) return std::nullopt;
  // The byte before a line's start is the line feed that ends the line above.
  return lineStartAt(lineStart - 1);
}

bool TextModel::prepareAhead() const {
  constexpr std::size_t bytesAtOnce = 16 * 1024;
  columnOf(lineStartAt(cursor_), cursor_);  // the walk goes on along the cursor's line
  return lineColumns_.markAhead(buffer_, *characters_, lineEndAt(cursor_).value, bytesAtOnce);
}

bool TextModel::readAhead() {
  PieceTable* pieces = buffer_.pieceTable();
  if (!pieces || !pieces->reading()) return false;
  // A block at a time: a key waits no longer than one takes.
  std::size_t added = pieces->readMore();
  // The bytes are already on the end, so they start `added` before it: 20 bytes read onto 100 are
  // told as (100, 0, 20).
  if (added > 0 && changeListener_) changeListener_(textEnd() - added, 0, added);
  return pieces->reading();
}

ColumnSpot TextModel::spotInLine(TextOffset lineStart, TextOffset lineEnd, DisplayColumn column) const {
  return lineColumns_.spotAtColumn(buffer_, *characters_, lineStart.value, lineEnd.value, column);
}

std::optional<Selection> TextModel::selection() const {
  // An anchor at the cursor selects nothing, as just after the mark is set.
  if (!anchor_ || *anchor_ == cursor_) return std::nullopt;
  return Selection{std::min(*anchor_, cursor_), std::max(*anchor_, cursor_)};
}

// Each move ends the undo step under way, so typing after it starts another. The kept column is
// left alone here, since moves up and down come through too; `moveTo` is what forgets it.
void TextModel::place(TextOffset offset, bool extend) {
  history_.seal();
  if (extend || mark_) {
    // Must come before the cursor moves: the selection grows from where the cursor stood. An
    // anchor already set stays.
    if (!anchor_) anchor_ = cursor_;
  } else {
    anchor_.reset();
  }
  cursor_ = characterStartAt(std::min(offset, textEnd()));
}

void TextModel::moveTo(TextOffset offset, bool extend) {
  goalColumn_.reset();
  place(offset, extend);
}

void TextModel::moveLeft(bool extend) {
  moveTo(cursor_ > TextOffset() ? previousCharacter(cursor_) : TextOffset(), extend);
}
void TextModel::moveRight(bool extend) { moveTo(cursor_ < textEnd() ? nextCharacter(cursor_) : cursor_, extend); }
void TextModel::moveLineStart(bool extend) { moveTo(lineStartAt(cursor_), extend); }
void TextModel::moveLineEnd(bool extend) { moveTo(lineEndAt(cursor_), extend); }
void TextModel::moveTextStart(bool extend) { moveTo(TextOffset(), extend); }
void TextModel::moveTextEnd(bool extend) { moveTo(textEnd(), extend); }
void TextModel::moveWordLeft(bool extend) { moveTo(wordLeftOf(cursor_), extend); }
void TextModel::moveWordRight(bool extend) { moveTo(wordRightOf(cursor_), extend); }

TextOffset TextModel::wordLeftOf(TextOffset pos) const {
  // First back over what is no word, then over the word itself: in "one, two" from 5 to 3, then to
  // 0.
  for (bool inWord : {false, true}) {
    while (pos > TextOffset()) {
      TextOffset before = previousCharacter(pos);
      if (characters_->isWordCharacter(buffer_, before.value) != inWord) break;
      pos = before;
    }
  }
  return pos;
}

TextOffset TextModel::wordRightOf(TextOffset pos) const {
  for (bool inWord : {true, false})
    while (pos < textEnd() && characters_->isWordCharacter(buffer_, pos.value) == inWord) pos = nextCharacter(pos);
  return pos;
}

// The column kept is the cursor's own at the first of a run of moves up and
// down; any other move or an edit forgets it.
void TextModel::placeAtKeptColumn(TextOffset lineStart, bool extend) {
  // Taken before the cursor moves, and only when none is kept, so a run of moves through a short
  // line comes back to the column it began at.
  if (!goalColumn_) goalColumn_ = column();
  place(TextOffset(spotInLine(lineStart, lineEndAt(lineStart), *goalColumn_).offset), extend);
}

// At most one of the two loops runs, as the sign of `lines` decides. Asked for -3 on the second
// line, it moves one up, finds no line above and gives -1.
long TextModel::moveVertically(long lines, bool extend) {
  TextOffset start = lineStartAt(cursor_);
  long moved = 0;
  for (; moved < lines; ++moved) {
    std::optional<TextOffset> below = lineBelow(start);
    if (!below) break;
    start = *below;
  }
  for (; moved > lines; --moved) {
    std::optional<TextOffset> above = lineAbove(start);
    if (!above) break;
    start = *above;
  }
  // Done even when no line was moved: without `extend` or the mark, the selection still goes.
  placeAtKeptColumn(start, extend);
  return moved;
}

void TextModel::moveUp(bool extend) { moveVertically(-1, extend); }
void TextModel::moveDown(bool extend) { moveVertically(1, extend); }

void TextModel::moveOntoLine(TextOffset lineStart) { placeAtKeptColumn(lineStart, anchor_.has_value()); }

void TextModel::gotoLine(LineNumber line) { moveTo(TextOffset(buffer_.startOfLine(line.value)), false); }

}  // namespace vorn
