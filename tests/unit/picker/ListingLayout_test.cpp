#include "runtime/picker/ListingLayout.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(ListingLayout, ColumnsFromTheLongestName) {
  ListingLayout eightThree = makeListingLayout(100, 12, 80, 23);
  EXPECT_EQ(eightThree.fieldWidth, 12);
  EXPECT_EQ(eightThree.columns, 5);  // 5 * 14 - 2 = 68 <= 80 < 6 * 14 - 2
  EXPECT_EQ(eightThree.rows(), 20);

  // One huge name still leaves three columns, and is cut.
  ListingLayout huge = makeListingLayout(3, 200, 80, 23);
  EXPECT_EQ(huge.fieldWidth, 24);
  EXPECT_EQ(huge.columns, 3);

  // A narrow window shows one column of what fits.
  ListingLayout narrow = makeListingLayout(3, 30, 10, 5);
  EXPECT_EQ(narrow.fieldWidth, 10);
  EXPECT_EQ(narrow.columns, 1);
}

TEST(ListingLayout, CutNamesCarryAMark) {
  EXPECT_EQ(fittedName("short", 8, CharsetKind::pc), "short");
  EXPECT_EQ(fittedName("exactly8", 8, CharsetKind::pc), "exactly8");
  EXPECT_EQ(fittedName("longer.name", 8, CharsetKind::pc), std::string("longer.") + cutMark);
  // In UTF-8 the columns count, a wide character is never cut, and the mark is »'s UTF-8.
  EXPECT_EQ(fittedName("\xE6\xBC\xA2\xE5\xAD\x97.txt", 8, CharsetKind::utf8), "\xE6\xBC\xA2\xE5\xAD\x97.txt");
  EXPECT_EQ(fittedName("\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97", 4, CharsetKind::utf8),
            "\xE6\xBC\xA2\xC2\xBB");
}

TEST(ListingLayout, Movement) {
  // 10 names in 4 columns: rows 0-3, 4-7, 8-9; a view of 2 rows.
  ListingLayout layout{.count = 10, .fieldWidth = 4, .columnWidth = 6, .columns = 4, .visibleRows = 2};
  struct Case {
    int from;
    Move move;
    int to;
  };
  const Case cases[] = {
      {0, Move::right, 1}, {3, Move::right, 4}, {9, Move::right, 9}, {4, Move::left, 3},
      {0, Move::left, 0},  {1, Move::down, 5},  {6, Move::down, 9},  // short last row: its last name
      {9, Move::down, 9},  {9, Move::up, 5},    {2, Move::up, 2},    {1, Move::pageDown, 9},
      {0, Move::pageDown, 8}, {9, Move::pageUp, 1}, {5, Move::pageUp, 0}, {5, Move::first, 0},
      {5, Move::last, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(movedSelection(layout, c.from, c.move), c.to) << c.from << " move " << static_cast<int>(c.move);
}

TEST(ListingLayout, ViewFollowsTheSelectionAndClicksFindNames) {
  ListingLayout layout{.count = 10, .fieldWidth = 4, .columnWidth = 6, .columns = 4, .visibleRows = 2};
  EXPECT_EQ(topRowShowing(layout, 0, 5), 0);
  EXPECT_EQ(topRowShowing(layout, 0, 9), 1);
  EXPECT_EQ(topRowShowing(layout, 1, 0), 0);

  EXPECT_EQ(indexAt(layout, 1, 1, 6), 9);
  EXPECT_EQ(indexAt(layout, 1, 1, 12), std::nullopt);  // past the last name
  EXPECT_EQ(indexAt(layout, 0, 0, 4), std::nullopt);   // in the gap
  EXPECT_EQ(indexAt(layout, 0, 2, 0), std::nullopt);   // below the view
}

}  // namespace
}  // namespace vorn
