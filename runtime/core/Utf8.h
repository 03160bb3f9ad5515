#pragma once
// The shape of UTF-8 bytes.
#include <cstddef>
#include <string_view>

#include "runtime/core/Text.h"

namespace vorn {

// A byte that continues a UTF-8 character (10xxxxxx): a character never
// starts with it, so no cut goes before it.
constexpr bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many of the last bytes of `bytes` may begin a character that bytes
// after them complete: a lead byte and the continuation bytes after it, up
// to three in all (0 when the last byte is no part of such a start).
inline std::size_t utf8StartAtEnd(std::string_view bytes) {
  std::size_t end = bytes.size();
  while (end > 0 && bytes.size() - end < 3 && isUtf8Continuation(static_cast<unsigned char>(bytes[end - 1]))) --end;
  if (end == 0 || static_cast<unsigned char>(bytes[end - 1]) < 0xC0) return 0;
  return bytes.size() - (end - 1);
}

// How many bytes at the start of `bytes` are ASCII.
std::size_t asciiRun(std::string_view bytes);

// Whether `bytes` are valid, shortest-form UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);

// The valid UTF-8 of `bytes`, without NUL; `omitted` counts the bytes left out.
Text validUtf8Part(std::string_view bytes, std::size_t& omitted);

}  // namespace vorn
