#include "runtime/core/ByteCount.h"

namespace vorn {

// Sixteen lanes of byte-sized counts, each good for 255 rounds before the
// lanes are added up: a loop of this shape the compiler turns into vector
// compares and subtractions, several times quicker than a word at a time.
std::size_t countByteIn(const char* bytes, std::size_t length, std::uint8_t byte) {
  constexpr std::size_t lanes = 16;
  constexpr std::size_t rounds = 255;
  std::size_t count = 0;
  std::size_t i = 0;
  while (length - i >= lanes) {
    std::uint8_t counts[lanes] = {};
    for (std::size_t round = 0; round < rounds && length - i >= lanes; ++round, i += lanes)
      for (std::size_t lane = 0; lane < lanes; ++lane) counts[lane] += static_cast<std::uint8_t>(bytes[i + lane]) == byte;
    for (std::uint8_t lane : counts) count += lane;
  }
  for (; i < length; ++i) count += static_cast<std::uint8_t>(bytes[i]) == byte;
  return count;
}

}  // namespace vorn
