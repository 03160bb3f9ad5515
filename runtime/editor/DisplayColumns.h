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

#include "runtime/editor/CharacterSet.h"
#include "runtime/editor/TextBuffer.h"
#include "runtime/editor/TextUnits.h"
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
  // To be called before the text changes at `pos`: the remembered spot moves
  // before it, or is dropped.
  void beforeEdit(const TextBuffer& text, const CharacterSet& set, std::size_t pos);
  void forget() {
    anchor_.reset();
    marks_.clear();
  }

 private:
  struct Anchor {
    std::size_t lineStart = 0;
    ColumnSpot spot;
  };
  std::size_t markSpacing_;
  std::optional<Anchor> anchor_;
  std::vector<ColumnSpot> marks_;  // on the anchor's line, in order, markSpacing_ or more bytes apart

  // The last mark at or before `pos` (by offset) or `column`, else the line start.
  ColumnSpot markBefore(std::size_t pos, DisplayColumn column) const;
  DisplayColumn walkTo(const TextBuffer& text, const CharacterSet& set, ColumnSpot from, std::size_t pos);
  ColumnSpot startFor(const TextBuffer& text, const CharacterSet& set, std::size_t lineStart,
                      DisplayColumn column) const;
};

}  // namespace vorn
