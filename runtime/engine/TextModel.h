#pragma once
// The text of one editor run and every command on it, free of any screen or
// keyboard and of how much of it shows: the text, the cursor, the selection
// (an anchor and the cursor), the modes, the clipboard and the undo history.
// The engine maps keys to these commands; an EditorView shows the text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string_view>
#include <vector>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Text.h"
#include "runtime/engine/CharacterSet.h"
#include "runtime/engine/DisplayColumns.h"
#include "runtime/engine/TextBuffer.h"
#include "runtime/engine/TextUnits.h"
#include "runtime/engine/UndoHistory.h"

namespace vorn {

struct Selection {
  TextOffset start;
  TextOffset end;  // past the last selected byte

  std::size_t length() const { return end - start; }
  bool contains(TextOffset pos) const { return pos >= start && pos < end; }
};

// Told of every change to the bytes, once it is made: [pos, pos + removed)
// became `inserted` bytes.
using TextChangeListener = std::function<void(TextOffset pos, std::size_t removed, std::size_t inserted)>;

class TextModel {
 public:
  // A search bound past every text's end: it bounds nothing.
  static constexpr TextOffset noLimit{TextBuffer::npos};

  explicit TextModel(Text text, TextOffset cursor = TextOffset(), CharsetKind charset = CharsetKind::pc,
                     LineEnds lineEnds = LineEnds::crlf);
  // A text held as pieces over its file (or any buffer made before).
  explicit TextModel(TextBuffer buffer, TextOffset cursor = TextOffset(), CharsetKind charset = CharsetKind::pc,
                     LineEnds lineEnds = LineEnds::crlf);

  const TextBuffer& buffer() const { return buffer_; }
  Text text() const { return buffer_.text(); }
  // The text itself, moved out: the model is empty afterwards, until it
  // takes the same text back (its history, clipboard and modes stay), or,
  // before any edit, that text with more after it.
  Text releaseText() { return buffer_.release(); }
  void takeText(Text text) { takeBuffer(TextBuffer(std::move(text))); }
  // The same for a text held as pieces.
  std::unique_ptr<PieceTable> releasePieces() { return buffer_.releasePieces(); }
  void takeBuffer(TextBuffer buffer) {
    buffer_ = std::move(buffer);
    lineColumns_.forget();  // the text may have grown since it was measured
  }
  // The text differs byte for byte from the one on disk (edits that undo each
  // other leave it as it was, unless they lie over a megabyte apart), or its
  // line ends do.
  bool differsFromDisk() const;
  TextOffset cursor() const { return cursor_; }
  LineNumber line() const;
  DisplayColumn column() const;
  std::optional<Selection> selection() const;
  bool markActive() const { return mark_; }
  const Text& clipboard() const { return clipboard_; }
  // The one listener (none: empty): the view, which keeps its place in the text.
  void setChangeListener(TextChangeListener listener) { changeListener_ = std::move(listener); }

  // The character set the text is shown and typed in; UTF-8 only while the
  // bytes are valid UTF-8 (false otherwise). No byte changes.
  const CharacterSet& characters() const { return *characters_; }
  bool useCharacterSet(CharsetKind kind);
  // How the text's lines end in its file (the text itself has LF alone). A
  // switch changes no byte and is no undo step, but until it is switched
  // back the text differs from the one on disk.
  LineEnds lineEnds() const { return lineEnds_; }
  void useLineEnds(LineEnds form) { lineEnds_ = form; }

  bool insertMode = true;
  bool autoIndent = true;

  // The lines, each by the offset of its start.
  TextOffset textEnd() const { return TextOffset(buffer_.size()); }
  LineNumber lastLine() const { return LineNumber(buffer_.lineOf(buffer_.size())); }
  TextOffset lineStartAt(TextOffset pos) const { return TextOffset(buffer_.lineStart(pos.value)); }
  // Where the line ends: its line feed, or the text's end.
  TextOffset lineEndAt(TextOffset pos) const { return TextOffset(buffer_.lineEnd(pos.value)); }
  std::optional<TextOffset> lineBelow(TextOffset lineStart) const;  // nothing at the last line
  std::optional<TextOffset> lineAbove(TextOffset lineStart) const;  // nothing at the first
  // The character shown at `column` of the line [lineStart, lineEnd).
  ColumnSpot spotInLine(TextOffset lineStart, TextOffset lineEnd, DisplayColumn column) const;
  // A little of the work later keys would do on a long cursor line (its
  // columns counted on ahead), done while no key waits; whether more is left.
  bool prepareAhead() const;
  // For a text held as pieces: a little more of its file read onto its end,
  // while no key waits; whether more is left.
  bool readAhead();
  // How its file's lines end, found once it is read to its end: the text
  // takes that form unless it was switched meanwhile.
  void useFileLineEnds(LineEnds form) {
    if (lineEnds_ == lineEndsOnDisk_) lineEnds_ = form;
    lineEndsOnDisk_ = form;
  }

  // In a text held as pieces, the most bytes a cut, copy or deletion takes
  // at once (the clipboard and the undo history hold them in memory): as
  // much as a text read whole may hold.
  static constexpr std::size_t longestTakenRange = 32 * 1024 * 1024;
  // Whether a command since the last call was refused for taking more.
  bool takeRefusal() { return std::exchange(refused_, false); }

  // Movement; `extend` (Shift held, or the mark on) grows the selection,
  // otherwise the selection goes.
  void moveLeft(bool extend);
  void moveRight(bool extend);
  void moveUp(bool extend);
  void moveDown(bool extend);
  // Down `lines` lines (up when negative), at the column kept through a run
  // of such moves; gives the lines moved, fewer at the text's edge.
  long moveVertically(long lines, bool extend);
  void moveLineStart(bool extend);
  void moveLineEnd(bool extend);
  void moveTextStart(bool extend);
  void moveTextEnd(bool extend);
  void moveWordLeft(bool extend);
  void moveWordRight(bool extend);
  void moveTo(TextOffset offset, bool extend);
  // Onto the line starting at `lineStart` at the column kept, as a move up
  // or down would; a selection under way goes on.
  void moveOntoLine(TextOffset lineStart);
  // To the start of `line` (the last line when there are fewer).
  void gotoLine(LineNumber line);

  // Typing. A selection is replaced by what is typed or pasted.
  void typeByte(std::uint8_t byte);  // a byte of the text, as it is
  // A character written in the text's character set; false, and nothing
  // typed, when the set lacks it.
  bool tryTypeCharacter(char32_t c);
  void newLine();
  void tab();      // indents the selected lines when there is a selection
  void backTab();  // unindents the selected lines, or the cursor's line
  void backspace();
  void deleteForward();
  void deleteLine();
  void deleteWordLeft();
  void deleteWordRight();
  // A bracketed paste: literal, one step, without auto-indent. The pasted
  // bytes are filtered where they lie and kept by the undo step itself.
  void pasteText(Text pasted);
  static Text filterPaste(Text pasted);

  // Blocks.
  void toggleMark();
  void selectAll();
  void copy();
  void cut();
  void paste();  // the clipboard
  bool deleteSelection();
  void indentLines();
  void unindentLines();

  bool undo();
  bool redo();
  // Whether the text differs from the one on disk, as far as the history
  // tells: undoing back to it counts as unchanged.
  bool changed() const { return !history_.atClean() || lineEnds_ != lineEndsOnDisk_; }
  void markSaved() {
    history_.markClean();
    lineEndsOnDisk_ = lineEnds_;
  }

  // Search: the match is selected, the cursor after it. Searches from
  // `from`; `limit` bounds where a match may end.
  bool findFrom(std::string_view pattern, TextOffset from, TextOffset limit, bool matchCase);
  // The same backwards: the last match that starts before `before`.
  bool findBefore(std::string_view pattern, TextOffset before, bool matchCase);
  // Replaces the selection by `with` as one step (the replace question's yes).
  void replaceSelection(std::string_view with);
  // Replaces every match in [from, limit) as one step (with `joinPrevious`,
  // the same step as the replace-all just before); gives the count and moves
  // `limit` (noLimit: none) with the text.
  std::size_t replaceAll(std::string_view pattern, std::string_view with, bool matchCase, TextOffset from,
                         TextOffset& limit, bool joinPrevious = false);

 private:
  void place(TextOffset offset, bool extend);
  void placeAtKeptColumn(TextOffset lineStart, bool extend);
  TextOffset characterStartAt(TextOffset pos) const;
  TextOffset nextCharacter(TextOffset pos) const { return TextOffset(characters_->next(buffer_, pos.value)); }
  TextOffset previousCharacter(TextOffset pos) const {
    return TextOffset(characters_->previous(buffer_, pos.value));
  }
  void selectMatch(const TextMatch& match);
  TextOffset wordLeftOf(TextOffset pos) const;
  TextOffset wordRightOf(TextOffset pos) const;
  TextOffset indentEnd(TextOffset lineStart) const;

  // Runs `edit` as an undo step of its own, merged with no edit before or after.
  template <typename Edit>
  void asOwnStep(Edit edit) {
    history_.seal();
    edit();
    history_.seal();
  }
  UndoStep& beginStep(EditKind kind, bool continues);
  // The text that goes in becomes the undo step's own: no copy of it stays.
  void apply(UndoStep& step, TextOffset pos, std::size_t removeLength, Text insert);
  void endStep(UndoStep& step, TextOffset cursor);
  void replaceBytes(TextOffset pos, std::size_t removeLength, std::string_view insert);
  // Deletes [start, end) as one step of `kind`.
  void deleteRange(TextOffset start, TextOffset end, EditKind kind);
  // Replaces the selection (if any) and the given range by `insert`.
  void insertReplacingSelection(Text insert, EditKind kind, bool continues);
  void typeBytes(std::string_view bytes);
  bool typingContinues(std::string_view typed) const;
  DisplayColumn columnOf(TextOffset lineStart, TextOffset pos) const {
    return lineColumns_.columnAt(buffer_, *characters_, lineStart.value, pos.value);
  }
  // Applies an undone step backwards (undo) or a redone one forwards (redo).
  void replay(const UndoStep& step, bool backwards);
  // The starts of the lines that `lines` (from a line start) reaches into.
  std::vector<TextOffset> lineStartsIn(Selection lines) const;
  void forEachSelectedLine(void (TextModel::*edit)(UndoStep&, TextOffset), Selection lines);
  void indentLine(UndoStep& step, TextOffset lineStart);
  void unindentLine(UndoStep& step, TextOffset lineStart);
  Selection selectionOrCursor() const;  // an empty one at the cursor when nothing is selected
  Selection selectedLines() const;

  TextBuffer buffer_;
  const CharacterSet* characters_;
  LineEnds lineEnds_;
  LineEnds lineEndsOnDisk_;
  mutable LineColumns lineColumns_;
  UndoHistory history_;
  TextOffset cursor_;
  std::optional<TextOffset> anchor_;
  bool mark_ = false;
  std::optional<DisplayColumn> goalColumn_;
  Text clipboard_;
  TextChangeListener changeListener_;
  bool refused_ = false;
  // Whether `length` bytes may be taken at once; noted when not.
  bool mayTake(std::size_t length) {
    if (!buffer_.pieceTable() || length <= longestTakenRange) return true;
    refused_ = true;
    return false;
  }
};

}  // namespace vorn
