#pragma once
// Where the characters of a line stand on the screen: a tab (9) reaches the
// next multiple of 8, every other character takes the columns its set gives
// it (one, or two for a wide one). Columns count from 0. The walks jump from
// tab to tab, and start from the spot asked about last on the same line, or
// from one of the marks a long walk leaves behind it every `markSpacing`
// bytes, so that moving about one long line costs only the characters passed
// and going back to where a walk has been costs nothing.
#include <cstddef>
#include <optional>
#include <vector>

#include "runtime/engine/CharacterSet.h"
#include "runtime/engine/TextBuffer.h"
#include "runtime/engine/TextUnits.h"
#include "runtime/terminal/Cell.h"

namespace vorn {

// The column a tab at `column` reaches.
DisplayColumn nextTabStop(DisplayColumn column);

struct ColumnSpot {
  std::size_t offset = 0;  // the character at or covering the column, or the line end
  DisplayColumn column;    // where that character starts
};

class LineColumns {
 public:
  static constexpr std::size_t defaultMarkSpacing = 4096;
  explicit LineColumns(std::size_t markSpacing = defaultMarkSpacing) : markSpacing_(markSpacing) {}

  // The column of `pos` (a character boundary) in the line starting at `lineStart`.
  DisplayColumn columnAt(const TextBuffer& text, const CharacterSet& set, std::size_t lineStart,
                         std::size_t pos);
  // The character shown at `column` in [lineStart, lineEnd): a tab or a wide
  // character covering it, or the line end when the line is shorter.
  ColumnSpot spotAtColumn(const TextBuffer& text, const CharacterSet& set, std::size_t lineStart,
                          std::size_t lineEnd, DisplayColumn column);
  // Marks about `bytes` further along the remembered spot's line, which ends
  // at `lineEnd`, for walks still to come; whether more are left to make.
  bool markAhead(const TextBuffer& text, const CharacterSet& set, std::size_t lineEnd, std::size_t bytes);
  // To be called before and after the text's bytes [pos, pos + removed)
  // become `inserted` bytes: the remembered spot moves before them, and the
  // marks behind them move with the columns the change added or took away
  // (or are dropped, where a tab or a line feed makes that unknown).
  void beforeEdit(const TextBuffer& text, const CharacterSet& set, std::size_t pos, std::size_t removed);
  void afterEdit(const TextBuffer& text, const CharacterSet& set, std::size_t pos, std::size_t inserted);
  void forget() {
    anchor_.reset();
    marks_.clear();
    shift_.reset();
  }

 private:
  struct Anchor {
    std::size_t lineStart = 0;
    ColumnSpot spot;
  };
  struct Mark {
    ColumnSpot spot;
    bool tabBefore = false;  // a tab lies between the mark before and this one
  };
  // The marks behind an edit, while it happens, and the stretch of whole
  // characters around it whose columns are counted before and after.
  struct Shift {
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t columns = 0;
    std::size_t removed = 0;
    std::vector<Mark> marks;
  };
  std::size_t markSpacing_;
  std::optional<Anchor> anchor_;
  std::vector<Mark> marks_;  // on the anchor's line, in order, markSpacing_ or more bytes apart
  std::optional<Shift> shift_;

  // The last mark at or before `pos` (by offset) or `column`, else the line start.
  ColumnSpot markBefore(std::size_t pos, DisplayColumn column) const;
  DisplayColumn walkTo(const TextBuffer& text, const CharacterSet& set, ColumnSpot from, std::size_t pos);
  ColumnSpot startFor(const TextBuffer& text, const CharacterSet& set, std::size_t lineStart,
                      DisplayColumn column) const;
};

}  // namespace vorn
