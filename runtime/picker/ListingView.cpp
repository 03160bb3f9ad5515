#include "runtime/picker/ListingView.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr int statusRow = 24;

int longestName(const std::vector<Text>& names) {
  std::size_t longest = 0;
  for (const Text& name : names) longest = std::max(longest, name.size());
  return static_cast<int>(std::min<std::size_t>(longest, screenCols));
}

Text headerText(const DirectoryListing& listing) {
  const std::size_t count = listing.names.size();
  return "Directory of " + listing.shownDirectory + "  (" + std::to_string(count) +
         (count == 1 ? " file)" : " files)");
}

// Foreground and background swapped (grey on black becomes black on grey);
// brightness and blink are dropped, as the PC's reverse video does.
std::uint8_t reversed(std::uint8_t attr) {
  return static_cast<std::uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

}  // namespace

ListingView::ListingView(Screen& screen, const DirectoryListing& listing)
    : screen_(screen), listing_(listing), attribute_(screen.attribute()),
      selectionAttribute_(reversed(attribute_)),
      names_(screen.interior()) {
  if (names_.top + names_.height > statusRow && names_.top < statusRow) names_.height = statusRow - names_.top;
  if (names_.height >= 2) {
    headerRow_ = names_.top;
    ++names_.top;
    --names_.height;
  }
  layout_ = makeListingLayout(static_cast<int>(listing.names.size()), longestName(listing.names), names_.width,
                              names_.height);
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
  const Text header = fittedName(headerText(listing_), names_.width);
  for (int col = 0; col < names_.width; ++col)
    put(headerRow_, col, col < static_cast<int>(header.size()) ? header[col] : ' ', attribute_);
}

void ListingView::drawRow(int row, int selected) {
  const int screenRow = names_.top + row;
  for (int col = 0; col < names_.width; ++col) put(screenRow, col, ' ', attribute_);
  for (int column = 0; column < layout_.columns; ++column) {
    const int index = (topRow_ + row) * layout_.columns + column;
    if (index >= layout_.count) return;
    const Text shown = fittedName(listing_.names[index], layout_.fieldWidth);
    const std::uint8_t attr = index == selected ? selectionAttribute_ : attribute_;
    const int left = column * layout_.columnWidth;
    for (int i = 0; i < layout_.fieldWidth && left + i < names_.width; ++i)
      put(screenRow, left + i, i < static_cast<int>(shown.size()) ? shown[i] : ' ', attr);
  }
}

// `col` relative to the area; the byte goes into the cell as it is, so a
// control byte in a name shows as its glyph.
void ListingView::put(int row, int col, char ch, std::uint8_t attr) {
  Cell& cell = screen_.at(row, names_.left + col);
  cell.ch = static_cast<std::uint8_t>(ch);
  cell.attr = attr;
}

}  // namespace vorn
