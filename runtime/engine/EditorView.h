#pragma once
// A text model shown in a window: the title line on the window's first row,
// the lines in view below it, the selection highlighted, and the cursor.
// The view keeps which part of the text shows and follows the cursor; the
// moves that depend on its height (a page, a line a third of the way down,
// the mouse's cell) are its own. Only the visible part of each line is walked.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/engine/DrawnRows.h"
#include "runtime/engine/TextModel.h"
#include "runtime/engine/TextUnits.h"
#include "runtime/screen/Screen.h"
#include "runtime/screen/TextCells.h"

namespace vorn {

inline constexpr std::uint8_t titleAttribute = 0x70;      // black on grey
inline constexpr std::uint8_t selectionAttribute = 0x1F;  // bright white on blue

// The part of the text in view.
struct ViewPlace {
  TextOffset top;      // the start of the first line shown
  DisplayColumn left;  // the first column shown
};

class EditorView {
 public:
  // `window` is in screen coordinates. The view keeps its place in the text
  // as edits move the text under it.
  EditorView(TextModel& text, const Rect& window, ViewPlace place = {});
  ~EditorView();
  EditorView(const EditorView&) = delete;
  EditorView& operator=(const EditorView&) = delete;

  // The one place the view is laid out: at the start, and again for a
  // window of another size or place.
  void resize(const Rect& window);
  const Rect& window() const { return window_; }
  // The window's rows below its title line, where the text shows.
  Rect textRows() const { return {window_.top + 1, window_.left, window_.height - 1, window_.width}; }
  ViewPlace place() const { return place_; }

  // The view follows the cursor.
  void ensureCursorVisible();
  // The cursor's cell among the text rows, after ensureCursorVisible.
  WindowPos cursorInView() const;
  // The title in the terms of `titleCharset` (the set of the name it holds).
  void draw(Screen& screen, const Text& title, std::uint8_t textAttribute,
            CharsetKind titleCharset = CharsetKind::pc);

  // The mouse: a click on a cell of the text rows (not above or left of
  // them), the wheel.
  void placeAt(WindowPos cell, bool extend);
  void scroll(long lines);
  // A page moves the cursor and the view alike, so the cursor keeps its row.
  void pageUp(bool extend);
  void pageDown(bool extend);
  // The cursor to the start of `line` and that line a third of the view
  // from its top, as far as the text allows.
  void gotoLine(LineNumber line);

 private:
  void followChange(TextOffset pos, std::size_t removed, std::size_t inserted);
  // How many rows below the top the line starting at `lineStart` stands,
  // when that is `most` or fewer.
  std::optional<std::size_t> rowOf(TextOffset lineStart, std::size_t most) const;
  void scrollTop(long lines);  // the view alone, never past lastTop()
  // The first line shown when the text's last line stands on the view's last row.
  TextOffset lastTop() const;
  // The line `count` lines further, or the text's first or last line when it is nearer.
  using LineStep = std::optional<TextOffset> (TextModel::*)(TextOffset) const;
  TextOffset walkLines(TextOffset lineStart, std::size_t count, LineStep step) const;
  TextOffset linesBelow(TextOffset lineStart, std::size_t count) const {
    return walkLines(lineStart, count, &TextModel::lineBelow);
  }
  TextOffset linesAbove(TextOffset lineStart, std::size_t count) const {
    return walkLines(lineStart, count, &TextModel::lineAbove);
  }
  void followCursorLine();
  void followCursorColumn();

  TextModel& text_;
  Rect window_;
  std::size_t rows_ = 1;
  std::size_t columns_ = 1;
  ViewPlace place_;
  DrawnRows drawn_;
};

}  // namespace vorn
