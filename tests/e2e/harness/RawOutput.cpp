#include "tests/e2e/harness/RawOutput.h"

#include <cstdint>
#include <optional>

namespace vorn::test::e2e {

namespace {

// The length of the CSI sequence at `at` (which holds ESC), or nothing.
std::optional<std::size_t> csiLength(std::string_view s, std::size_t at) {
  std::size_t i = at + 1;
  if (i >= s.size() || s[i] != '[') return std::nullopt;
  ++i;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;  // parameter bytes
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;  // intermediate bytes
  if (i >= s.size() || s[i] < 0x40 || s[i] > 0x7E) return std::nullopt;
  return i + 1 - at;
}

// How many bytes a UTF-8 sequence with this first byte has; 0 for a byte
// that starts none (a continuation byte, an overlong or too large lead).
std::size_t sequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

// The code point of the UTF-8 sequence at `at` and its length, or nothing
// when it is not valid (overlong, a surrogate, cut short, a stray byte).
std::optional<std::pair<char32_t, std::size_t>> utf8At(std::string_view s, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  std::uint8_t lead = byte(at);
  std::size_t length = sequenceLength(lead);
  if (length == 0 || at + length > s.size()) return std::nullopt;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(at + k) & 0x3F);
  }
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return std::make_pair(c, length);
}

testing::AssertionResult faultAt(std::string_view s, std::size_t at, const char* what) {
  std::size_t from = at < 20 ? 0 : at - 20;
  return testing::AssertionFailure() << what << " at byte " << at << ": "
                                     << testing::PrintToString(std::string(s.substr(from, 40)));
}

}  // namespace

testing::AssertionResult onlyOwnControlSequences(std::string_view output) {
  for (std::size_t i = 0; i < output.size();) {
    if (output[i] == '\x1b' && i + 1 < output.size() && (output[i + 1] == '7' || output[i + 1] == '8')) {
      i += 2;  // the painter's cursor save and restore
      continue;
    }
    if (output[i] == '\x1b') {
      std::optional<std::size_t> length = csiLength(output, i);
      if (!length) return faultAt(output, i, "an escape that is no CSI sequence");
      i += *length;
      continue;
    }
    std::optional<std::pair<char32_t, std::size_t>> decoded = utf8At(output, i);
    if (!decoded) return faultAt(output, i, "a byte that is no UTF-8");
    char32_t c = decoded->first;
    // CR, LF and TAB move the painter's cursor; a text's own byte never
    // goes out as one (a leaked one would also be missing from the picture).
    bool control = (c < 0x20 && c != '\r' && c != '\n' && c != '\t') || (c >= 0x7F && c <= 0x9F);
    if (control) return faultAt(output, i, "a control character");
    i += decoded->second;
  }
  return testing::AssertionSuccess();
}

}  // namespace vorn::test::e2e
