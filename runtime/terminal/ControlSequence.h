#pragma once
// The framing of the control strings a terminal sends: CSI (ESC [) and SS3
// (ESC O) sequences with their marker, parameters, intermediate and final
// byte, and the strings DCS (ESC P), OSC (ESC ]), APC (ESC _), PM (ESC ^) and
// SOS (ESC X) up to their terminator; each introducer also in its 8-bit C1
// form. What a sequence means is the key decoder's business.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vorn {

struct ControlSequence {
  char introducer = '[';  // '[' for CSI, 'O' for SS3
  char marker = 0;        // '<', '=', '>' or '?' right after the introducer
  char intermediate = 0;  // the last byte of 0x20-0x2F before the final
  char final = 0;
  std::array<int, 8> params{};  // -1 where a parameter was left empty; later ones are not kept
  int paramCount = 0;

  // Parameter `i`, or `fallback` when it is missing or empty.
  int param(int i, int fallback) const {
    return i < paramCount && params[i] >= 0 ? params[i] : fallback;
  }
};

// What opens a control string: ESC and the byte named by `kind`, or that
// byte's C1 form (0x9B for ESC [).
struct Introducer {
  char kind = 0;           // '[' CSI, 'O' SS3, 'P' DCS, ']' OSC, '_' APC, '^' PM, 'X' SOS
  std::size_t length = 0;  // 2, or 1 in the C1 form
};

// The introducer that starts `bytes`; nothing when there is none (an ESC
// alone included).
std::optional<Introducer> introducerAt(std::string_view bytes);

// Longer than anything a terminal sends for a key or an answer: a control
// string is held at most this long, and the rest of a longer one is dropped
// up to its end without being held.
inline constexpr std::size_t longestControlString = 4096;

enum class ScanResult { complete, incomplete, malformed, overlong };

// Scans `body`, the bytes after the introducer `intro`. On `complete`,
// `length` is the number of body bytes the string takes (its terminator
// included); on `malformed`, the bytes before the one that broke it; on
// `overlong`, longestControlString. A NUL inside is padding and skipped. For
// CSI and SS3, `seq` gets the shape of the sequence.
ScanResult scanControlString(Introducer intro, std::string_view body, ControlSequence& seq, std::size_t& length);

}  // namespace vorn
