#pragma once
// A listing drawn into the current window: a header line with the directory,
// then the names in columns with the selection highlighted. The status line
// (the screen's bottom row) is left out of the area so the key summary can
// stay there.
#include <cstdint>
#include <optional>

#include "runtime/picker/DirectoryListing.h"
#include "runtime/picker/ListingLayout.h"
#include "runtime/screen/Screen.h"

namespace vorn {

class ListingView {
 public:
  ListingView(Screen& screen, const DirectoryListing& listing);

  // The area and the columns for the current window as it is now: at the
  // start, and again after a resize.
  void layOut();

  // Draws the header and the rows in view, scrolled so `selected` shows.
  void draw(int selected);
  // The name under a screen cell, if one is shown there.
  std::optional<int> indexAtScreen(int row, int col) const;
  const ListingLayout& layout() const { return layout_; }

 private:
  void drawHeader();
  void drawRow(int row, int selected);

  Screen& screen_;
  const DirectoryListing& listing_;
  std::uint8_t attribute_;
  std::uint8_t selectionAttribute_;  // the window's colours swapped
  int headerRow_ = -1;  // none when the window is too low for one
  Rect names_;          // screen rectangle of the names
  ListingLayout layout_;
  int topRow_ = 0;
};

}  // namespace vorn
