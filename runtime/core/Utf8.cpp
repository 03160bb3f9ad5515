#include "runtime/core/Utf8.h"

#include "runtime/core/CodePage437.h"

namespace vorn {

Text validUtf8Part(std::string_view bytes, std::size_t& omitted) {
  Text out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t c = 0;
    std::size_t length = cp437::decodeUtf8(bytes, c);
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
