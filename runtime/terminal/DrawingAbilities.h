#pragma once
// What the terminal can do beyond writing cells and moving the cursor, so
// that the painter can let it move what is already shown instead of sending
// it again. Each is used only where the terminal's terminfo entry has it, in
// the form the painter sends; by default none is.
namespace vorn {

struct DrawingAbilities {
  bool scrollRegion = false;    // csr (CSI T;B r); scrolls up with LF at its bottom (ind)
  bool insertLines = false;     // il1 (CSI L): scrolls down from the region's top
  bool insertChars = false;     // ich (CSI n @)
  bool deleteChars = false;     // dch (CSI n P)
  bool saveCursor = false;      // sc and rc (ESC 7, ESC 8): position and colours
  bool columnAddress = false;   // hpa (CSI n G)
  bool cursorBack = false;      // cub (CSI n D)
  bool backColourErase = false; // bce: blanks made by scrolling take the current colours
  bool tabs = false;            // ht (TAB) with it#8: the cursor to the next multiple of 8, or the last column

  bool operator==(const DrawingAbilities&) const = default;
};

// The abilities the terminfo entry for $TERM confirms.
DrawingAbilities terminfoDrawingAbilities();

}  // namespace vorn
