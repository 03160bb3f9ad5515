/*
 * Checks or filters UTF-8: the check skips ASCII runs and decodes only the rest, while the filter
 * decodes every character, since it must find NULs too.
 */
#include "runtime/core/Utf8.h"

#include <cstdint>
#include <cstring>

#include "runtime/core/CodePage437.h"

namespace vorn {

// Sixteen bytes at a time: every text is scanned whole when it is loaded,
// most of it often ASCII.
std::size_t asciiRun(std::string_view bytes) {
  constexpr std::uint64_t highBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 16 <= bytes.size(); i += 16) {
    std::uint64_t words[2];
    std::memcpy(words, bytes.data() + i, 16);
    // A high bit among the 16 bytes leaves the exact spot to the byte loop below, which also takes
    // a tail shorter than 16.
    if ((words[0] | words[1]) & highBits) break;
  }
  while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) < 0x80) ++i;
  return i;
}

bool isValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    bytes.remove_prefix(asciiRun(bytes));
    if (bytes.empty()) break;
    char32_t c = 0;
    std::size_t length = cp437::decodeUtf8(bytes, c);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

Text validUtf8Part(std::string_view bytes, std::size_t& omitted) {
  Text out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t c = 0;
    std::size_t length = cp437::decodeUtf8(bytes, c);
    // A bad byte is dropped alone and decoding resumes right after it; `omitted` is added to,
    // never reset.
    if (length == 0 || c == 0) {
      ++omitted;
      length = 1;
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return out;
}

}  // namespace vorn
