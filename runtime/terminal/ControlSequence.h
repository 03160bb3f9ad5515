#pragma once
// The shape of a CSI (ESC [) or SS3 (ESC O) sequence: an optional private
// marker, numeric parameters, an intermediate byte and the final byte. What
// the sequence means is the key decoder's business.
#include <array>
#include <cstddef>
#include <string_view>

namespace vorn {

struct ControlSequence {
  char introducer = '[';  // '[' for CSI, 'O' for SS3
  char marker = 0;        // '<', '=', '>' or '?' right after the introducer
  char intermediate = 0;  // the last byte of 0x20-0x2F before the final
  char final = 0;
  std::array<int, 8> params{};  // -1 where a parameter was left empty
  int paramCount = 0;

  // Parameter `i`, or `fallback` when it is missing or empty.
  int param(int i, int fallback) const {
    return i < paramCount && params[i] >= 0 ? params[i] : fallback;
  }
};

enum class ScanResult { complete, incomplete, malformed };

// Scans the sequence at the start of `bytes` (which begin with ESC [ or
// ESC O); on `complete`, `length` is the number of bytes it takes.
ScanResult scanControlSequence(std::string_view bytes, ControlSequence& seq, std::size_t& length);

}  // namespace vorn
