#pragma once
// Counting one byte value in a run of bytes, a word at a time: counting
// every line of a big text is then several times quicker than byte by byte.
#include <cstddef>
#include <cstdint>

namespace vorn {

std::size_t countByteIn(const char* bytes, std::size_t length, std::uint8_t byte);

}  // namespace vorn
