#pragma once
// Counting one byte value in a run of bytes, sixteen at a time: every line
// of a big text is counted when it is read, and again in parts as it is edited.
#include <cstddef>
#include <cstdint>

namespace vorn {

std::size_t countByteIn(const char* bytes, std::size_t length, std::uint8_t byte);

}  // namespace vorn
