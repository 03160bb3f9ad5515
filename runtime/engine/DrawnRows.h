#pragma once
// The text rows the view drew last, each with the line it shows: a key
// mostly changes a row or two, or moves them all by one, and a row whose
// line, selected part and look are as they were is copied from here rather
// than drawn again. An edit drops the rows whose lines it touched and moves
// the offsets of those after it. The rows of a frame are asked for in the
// order of their lines, as the view shows them, so a frame takes each row
// of the last one at most once, by one walk along them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/engine/TextUnits.h"
#include "runtime/screen/TextCells.h"

namespace vorn {

class CharacterSet;

class DrawnRows {
 public:
  // What every row is drawn with: a frame of another look draws them all.
  struct Look {
    DisplayColumn left;
    std::size_t columns = 0;
    std::uint8_t attribute = 0;
    const CharacterSet* characters = nullptr;
    bool operator==(const Look&) const = default;
  };
  // The selected part of a line, its line end included; empty when none.
  struct Selected {
    TextOffset from;
    TextOffset to;
    bool operator==(const Selected&) const = default;
  };
  struct Row {
    bool drawn = false;  // false: the cells are to be drawn
    TextOffset line;     // the line's start
    TextOffset lineEnd;  // its line feed, or the text's end
    Selected selected;
    CellRun cells;       // the view's columns
  };

  // Starts a frame; one of another look keeps nothing of the last, nor one
  // that is not to `reuse` it.
  void beginFrame(const Look& look, bool reuse = true);
  // The frame's next row, for the line starting at `line`: as the last frame
  // drew it, when it did, or one not drawn.
  Row& next(TextOffset line);
  // What the frame left out (rows below the text's end) is not kept.
  void endFrame();
  // [pos, pos + removed) became `inserted` bytes.
  void followChange(TextOffset pos, std::size_t removed, std::size_t inserted);

 private:
  Look look_;
  std::vector<Row> last_;     // the last frame's rows (the first lastRows_), in the order of their lines
  std::vector<Row> frame_;    // the rows of the frame being drawn
  std::size_t lastRows_ = 0;
  std::size_t taken_ = 0;     // the rows of `frame_` given so far
  std::size_t walked_ = 0;    // how far the frame's walk along `last_` got
};

}  // namespace vorn
