#include "runtime/core/ByteCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vorn {
namespace {

// Lengths around the sixteen-byte lanes and the 255 rounds a lane's count
// holds, and starts off the lanes' alignment, against a byte-by-byte count.
TEST(ByteCount, CountsEveryByteOfTheValueAtAnyLengthAndStart) {
  std::string bytes(3 * 255 * 16 + 40, 'a');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (i % 7 == 0 || i % 251 == 3) bytes[i] = '\n';
  bytes.back() = '\n';
  const std::size_t lengths[] = {0, 1, 15, 16, 17, 255 * 16 - 1, 255 * 16, 255 * 16 + 1, 2 * 255 * 16 + 9};
  for (std::size_t start : {0, 1, 5, 16}) {
    for (std::size_t length : lengths) {
      const char* from = bytes.data() + start;
      std::size_t expected = static_cast<std::size_t>(std::count(from, from + length, '\n'));
      EXPECT_EQ(countByteIn(from, length, '\n'), expected) << start << " " << length;
    }
  }
  std::string all(255 * 16 * 2, '\xFF');  // every lane at its most, twice over
  EXPECT_EQ(countByteIn(all.data(), all.size(), 0xFF), all.size());
  EXPECT_EQ(countByteIn(all.data(), all.size(), 0), 0u);
}

}  // namespace
}  // namespace vorn
