#include "runtime/engine/ByteCount.h"

#include <cstring>

namespace vorn {

// Eight at a time: in each word the bytes that equal `byte` become zero, and
// a zero byte, exactly those, gets its top bit set; the top bits, moved down,
// are summed in each byte of a word for up to 255 words, then the eight sums
// added up (quicker than a population count where the processor is not known
// to have one).
std::size_t countByteIn(const char* bytes, std::size_t length, std::uint8_t byte) {
  constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL;
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t lowBytes = 0x00ff00ff00ff00ffULL;
  const std::uint64_t pattern = ones * byte;
  std::size_t count = 0;
  std::size_t i = 0;
  while (i + 8 <= length) {
    std::uint64_t sums = 0;
    for (int words = 0; words < 255 && i + 8 <= length; ++words, i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      std::uint64_t x = word ^ pattern;
      sums += ~(((x & low7) + low7) | x | low7) >> 7;
    }
    std::uint64_t pairSums = (sums & lowBytes) + ((sums >> 8) & lowBytes);
    count += static_cast<std::size_t>((pairSums * 0x0001000100010001ULL) >> 48);
  }
  for (; i < length; ++i) count += static_cast<std::uint8_t>(bytes[i]) == byte;
  return count;
}

}  // namespace vorn
