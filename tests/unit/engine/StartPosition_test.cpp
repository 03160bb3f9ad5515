#include "runtime/engine/StartPosition.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace vorn {
namespace {

// In a buffer with tiny index blocks, so that every line question crosses blocks.
std::size_t offsetIn(std::string_view text, LineColumn start) {
  return startOffset(TextBuffer(Text(text), 4, 2), start);
}

TEST(StartPosition, LineThenBytesOnNoFurtherThanTheLinesEnd) {
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  const std::string_view text = "one\ntwo lines\n\nlast";
  struct Case {
    LineColumn start;
    std::size_t offset;
  };
  const Case cases[] = {
      {{1, 1}, 0},   {{0, 0}, 0},       {{1, 3}, 2},   {{1, 4}, 3},   {{1, 99}, 3},
      {{2, 1}, 4},   {{2, 5}, 8},       {{3, 1}, 14},  {{3, 9}, 14},  {{4, 1}, 15},
      {{4, 5}, 19},  {{5, 1}, 15},      {{most, most}, 19},  // past the end: the last line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(offsetIn(text, c.start), c.offset) << c.start.line << ":" << c.start.column;
  }
}

TEST(StartPosition, ATextEndingInALineFeedHasAnEmptyLastLine) {
  EXPECT_EQ(offsetIn("a\nb\n", {9, 1}), 4u);
  EXPECT_EQ(offsetIn("", {3, 3}), 0u);
}

}  // namespace
}  // namespace vorn
