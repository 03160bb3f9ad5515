/*
 * Draws a directory listing into the current window and maps screen cells back to names. The
 * constructor measures the window, and layOut measures it again after a change of size. A draw
 * first settles topRow_ and then paints from it; indexAtScreen reads the same topRow_ and layout,
 * so a new layOut needs a draw before cells are looked up again.
 */
#include "runtime/picker/ListingView.h"

#include <algorithm>

#include "runtime/screen/TextCells.h"

namespace vorn {

namespace {

int longestName(const DirectoryListing& listing, int width) {
  std::size_t longest = 0;
  for (const Text& name : listing.names) longest = std::max(longest, textColumns(name, listing.charset));
  return static_cast<int>(std::min<std::size_t>(longest, static_cast<std::size_t>(width)));
}

Text headerText(const DirectoryListing& listing) {
  const std::size_t count = listing.names.size();
  return "Directory of " + listing.shownDirectory + "  (" + std::to_string(count) +
         (count == 1 ? " file)" : " files)");
}

}  // namespace

// The listing is held by reference and must outlive the view. The colours are read once here, so
// later draws keep them.
ListingView::ListingView(Screen& screen, const DirectoryListing& listing)
    : screen_(screen), listing_(listing), attribute_(screen.attribute()),
      selectionAttribute_(swappedColours(attribute_)) {
  layOut();
}

void ListingView::layOut() {
  names_ = screen_.interior();
  const int statusRow = screen_.statusRow();
  // With the status row at 24, a window of rows 0 to 24 is cut to 24 rows; the header then takes
  // row 0 and the names rows 1 to 23. A window that starts on the status row is not cut, as that
  // would leave it no height.
  if (names_.top + names_.height > statusRow && names_.top < statusRow) names_.height = statusRow - names_.top;
  headerRow_ = -1;
  if (names_.height >= 2) {
    headerRow_ = names_.top;
    ++names_.top;
    --names_.height;
  }
  layout_ = makeListingLayout(static_cast<int>(listing_.names.size()), longestName(listing_, screen_.cols()),
                              names_.width, names_.height);
}

void ListingView::draw(int selected) {
  topRow_ = topRowShowing(layout_, topRow_, selected);
  if (headerRow_ >= 0) drawHeader();
  for (int row = 0; row < names_.height; ++row) drawRow(row, selected);
}

std::optional<int> ListingView::indexAtScreen(int row, int col) const {
  return indexAt(layout_, topRow_, row - names_.top, col - names_.left);
}

void ListingView::drawHeader() {
  screen_.fillRow({headerRow_, names_.left}, names_.width,
                  fittedName(headerText(listing_), names_.width, listing_.charset), attribute_, listing_.charset);
}

void ListingView::drawRow(int row, int selected) {
  const int screenRow = names_.top + row;
  // Blanks the whole row first: the fields below leave the gaps untouched, and the last row may
  // stop early, so names from before a scroll would otherwise stay visible.
  screen_.fillRow({screenRow, names_.left}, names_.width, {}, attribute_);
  for (int column = 0; column < layout_.columns; ++column) {
    const int index = (topRow_ + row) * layout_.columns + column;
    if (index >= layout_.count) return;
    const std::uint8_t attr = index == selected ? selectionAttribute_ : attribute_;
    const int left = column * layout_.columnWidth;
    // A control byte in a name shows as its glyph, never as itself.
    screen_.fillRow({screenRow, names_.left + left}, std::min(layout_.fieldWidth, names_.width - left),
                    fittedName(listing_.names[index], layout_.fieldWidth, listing_.charset), attr,
                    listing_.charset);
  }
}

}  // namespace vorn
