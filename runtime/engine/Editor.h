#pragma once
// The editing state of one editor run and every command on it, free of any
// screen or keyboard: the text, the cursor, the selection (an anchor and the
// cursor), the modes, the clipboard, the undo history and the part of the
// text in view. The engine maps keys to these commands and draws the view.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/core/Text.h"
#include "runtime/engine/CharacterSet.h"
#include "runtime/engine/DisplayColumns.h"
#include "runtime/engine/TextBuffer.h"
#include "runtime/engine/TextUnits.h"
#include "runtime/engine/UndoHistory.h"
#include "runtime/terminal/Cell.h"

namespace vorn {

struct Selection {
  TextOffset start;
  TextOffset end;  // past the last selected byte

  std::size_t length() const { return end - start; }
  bool contains(TextOffset pos) const { return pos >= start && pos < end; }
};

class Editor {
 public:
  explicit Editor(Text text, TextOffset cursor = TextOffset(), CharsetKind charset = CharsetKind::pc);

  const TextBuffer& buffer() const { return buffer_; }
  Text text() const { return buffer_.text(); }
  // The text itself, moved out: the editor is empty afterwards, until it
  // takes the same text back (its history, clipboard and modes stay), or,
  // before any edit, that text with more after it.
  Text releaseText() { return buffer_.release(); }
  void takeText(Text text) {
    buffer_ = TextBuffer(std::move(text));
    lineColumns_.forget();  // the text may have grown since it was measured
  }
  // The text differs byte for byte from the one on disk (edits that undo each
  // other leave it as it was, unless they lie over a megabyte apart).
  bool differsFromDisk() const;
  TextOffset cursor() const { return TextOffset(cursor_); }
  LineNumber line() const;
  DisplayColumn column() const;
  std::optional<Selection> selection() const;
  bool markActive() const { return mark_; }
  const Text& clipboard() const { return clipboard_; }

  // The character set the text is shown and typed in; UTF-8 only while the
  // bytes are valid UTF-8 (false otherwise). No byte changes.
  const CharacterSet& characters() const { return *characters_; }
  bool useCharacterSet(CharsetKind kind);

  bool insertMode = true;
  bool autoIndent = true;

  // Movement; `extend` (Shift held, or the mark on) grows the selection,
  // otherwise the selection goes.
  void moveLeft(bool extend);
  void moveRight(bool extend);
  void moveUp(bool extend);
  void moveDown(bool extend);
  void moveLineStart(bool extend);
  void moveLineEnd(bool extend);
  void movePageUp(bool extend);
  void movePageDown(bool extend);
  void moveTextStart(bool extend);
  void moveTextEnd(bool extend);
  void moveWordLeft(bool extend);
  void moveWordRight(bool extend);
  void moveTo(TextOffset offset, bool extend);
  // Puts the cursor at the start of a line (counted from 1, between 1 and
  // lineCount()) and that line a third of the view from its top, as far as
  // the text allows.
  void gotoLine(std::size_t lineFromOne);
  std::size_t lineCount() const { return buffer_.lineOf(buffer_.size()) + 1; }

  // The view: `rows` text lines of `columns` columns.
  void setViewSize(std::size_t rows, std::size_t columns);
  TextOffset viewTop() const { return TextOffset(viewTop_); }  // the first line shown
  DisplayColumn leftColumn() const { return leftColumn_; }
  std::size_t viewRows() const { return rows_; }
  void ensureCursorVisible();
  std::size_t cursorRow() const;  // rows below viewTop, after ensureCursorVisible
  // The cursor's cell among the view's rows and columns, after ensureCursorVisible.
  WindowPos cursorInView() const;
  // The mouse: a click on a cell of the view (not above or left of it), the wheel.
  void placeAt(WindowPos cell, bool extend);
  void scrollView(long lines);
  // The character shown at `column` of the line [lineStart, lineEnd).
  ColumnSpot spotInLine(std::size_t lineStart, std::size_t lineEnd, DisplayColumn column) const;
  // A little of the work later keys would do on a long cursor line (its
  // columns counted on ahead), done while no key waits; whether more is left.
  bool prepareAhead() const;

  // Typing. A selection is replaced by what is typed or pasted.
  void typeChar(std::uint8_t c);  // a byte of the text as it is
  // A character typed, in the text's character set; false when the set lacks it.
  bool typeCharacter(char32_t c);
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
  bool changed() const { return !history_.atClean(); }
  void markSaved() { history_.markClean(); }

  // Search: the match is selected, the cursor after it. Searches from the
  // cursor; `limit` bounds where a match may end.
  bool findFrom(std::string_view pattern, std::size_t from, std::size_t limit, bool matchCase);
  // The same backwards: the last match that starts before `before`.
  bool findBefore(std::string_view pattern, std::size_t before, bool matchCase);
  // Replaces the selection by `with` as one step (the replace question's yes).
  void replaceSelection(std::string_view with);
  // Replaces every match in [from, limit) as one step (with `joinPrevious`,
  // the same step as the replace-all just before); gives the count and moves
  // `limit` (npos: no limit) with the text.
  std::size_t replaceAll(std::string_view pattern, std::string_view with, bool matchCase,
                         std::size_t from, std::size_t& limit, bool joinPrevious = false);

 private:
  void place(std::size_t offset, bool extend);
  std::size_t characterStartAt(std::size_t pos) const;
  void selectMatch(std::size_t pos, std::size_t length);
  long moveVertically(long lines, bool extend);  // gives the lines moved
  void scrollTop(long lines);  // the view alone, never past lastViewTop()
  // The first line shown when the text's last line stands on the view's last row.
  std::size_t lastViewTop() const;
  std::size_t lineEndAt(std::size_t pos) const { return buffer_.lineEnd(pos); }
  std::size_t lineBelow(std::size_t lineStart) const;  // npos at the last line
  std::size_t linesAbove(std::size_t lineStart, std::size_t count) const;
  std::size_t wordLeftOf(std::size_t pos) const;
  std::size_t wordRightOf(std::size_t pos) const;
  std::size_t indentEnd(std::size_t lineStart) const;

  // Runs `edit` as an undo step of its own, merged with no edit before or after.
  template <typename Edit>
  void asOwnStep(Edit edit) {
    history_.seal();
    edit();
    history_.seal();
  }
  UndoStep& beginStep(EditKind kind, bool continues);
  // The text that goes in becomes the undo step's own: no copy of it stays.
  void apply(UndoStep& step, std::size_t pos, std::size_t removeLength, Text insert);
  void endStep(UndoStep& step, std::size_t cursor);
  void replaceBytes(std::size_t pos, std::size_t removeLength, std::string_view insert);
  // Deletes [start, end) as one step of `kind`.
  void deleteRange(std::size_t start, std::size_t end, EditKind kind);
  // Replaces the selection (if any) and the given range by `insert`.
  void insertReplacingSelection(Text insert, EditKind kind, bool continues);
  void typeBytes(std::string_view bytes);
  bool typingContinues(std::string_view typed) const;
  DisplayColumn columnOf(std::size_t lineStart, std::size_t pos) const {
    return lineColumns_.columnAt(buffer_, *characters_, lineStart, pos);
  }
  // Applies an undone step backwards (undo) or a redone one forwards (redo).
  void replay(const UndoStep& step, bool backwards);
  void forEachSelectedLine(void (Editor::*edit)(UndoStep&, std::size_t), Selection lines);
  void indentLine(UndoStep& step, std::size_t lineStart);
  void unindentLine(UndoStep& step, std::size_t lineStart);
  Selection selectionOrCursor() const;  // an empty one at the cursor when nothing is selected
  Selection selectedLines() const;

  TextBuffer buffer_;
  const CharacterSet* characters_;
  mutable LineColumns lineColumns_;
  UndoHistory history_;
  std::size_t cursor_ = 0;
  std::optional<std::size_t> anchor_;
  bool mark_ = false;
  std::optional<DisplayColumn> goalColumn_;
  Text clipboard_;
  std::size_t viewTop_ = 0;
  DisplayColumn leftColumn_;
  std::size_t rows_ = 21;
  std::size_t columns_ = 78;
};

bool isWordByte(std::uint8_t c);

}  // namespace vorn
