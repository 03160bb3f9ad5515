/*
 * Reads one CSI or SS3 sequence in a single pass, sorting its bytes into marker, parameters,
 * intermediate and final. Nothing is kept between calls: after an incomplete result KeyDecoder
 * scans again from the Esc once more bytes have come. So `seq` is rebuilt each time, and `length`
 * is set only on completion.
 */
#include "runtime/terminal/ControlSequence.h"

namespace vorn {
namespace {

// Longer than any key or report we know: past this it is noise, not a
// sequence still arriving.
constexpr std::size_t longestSequence = 64;
constexpr int largestParam = 1'000'000;

bool isMarker(char c) { return c == '<' || c == '=' || c == '>' || c == '?'; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// An empty parameter (-1) becomes 0 at its first digit. The limit is tested before multiplying, so
// the largest value is 9,999,999 (999,999 and then a 9), which int holds.
void addDigit(ControlSequence& seq, char digit) {
  int& value = seq.params[seq.paramCount - 1];
  if (value < 0) value = 0;
  if (value < largestParam) value = value * 10 + (digit - '0');
}

void startParam(ControlSequence& seq) {
  if (seq.paramCount < static_cast<int>(seq.params.size())) seq.params[seq.paramCount++] = -1;
}

}  // namespace

ScanResult scanControlSequence(std::string_view bytes, ControlSequence& seq, std::size_t& length) {
  seq = ControlSequence{};
  // The caller must pass at least two bytes.
  seq.introducer = bytes[1];
  const bool csi = seq.introducer == '[';
  std::size_t i = 2;
  if (csi && i < bytes.size() && isMarker(bytes[i])) seq.marker = bytes[i++];
  bool inSubParam = false;  // after ':' until the next ';'
  for (; i < bytes.size() && i < longestSequence; ++i) {
    char c = bytes[i];
    if (c >= '0' && c <= '9') {
      if (seq.paramCount == 0) startParam(seq);
      // Sub-parameters are dropped: 4:3 reads as 4.
      if (!inSubParam && seq.intermediate == 0) addDigit(seq, c);
    } else if (c == ';') {
      // A leading ';' leaves the first parameter empty: ;5 gives -1, then 5.
      if (seq.paramCount == 0) startParam(seq);
      startParam(seq);
      inSubParam = false;
    } else if (c == ':') {
      inSubParam = true;
    } else if (c == '$' && csi && seq.marker == 0) {
      // rxvt ends its shifted keys with '$' (ESC [ 2 $ is Shift-Ins).
      seq.final = c;
      length = i + 1;
      return ScanResult::complete;
    } else if (isIntermediate(c) && csi) {
      seq.intermediate = c;
    } else if (isFinal(c)) {
      seq.final = c;
      length = i + 1;
      return ScanResult::complete;
    } else if (c < 0x30 || c > 0x3F) {
      return ScanResult::malformed;
    }
  }
  return i >= longestSequence ? ScanResult::malformed : ScanResult::incomplete;
}

}  // namespace vorn
