/*
 * Measures how many bytes of terminal input one control string takes. introducerAt recognises the
 * opening; its result and the bytes behind it go to scanControlString, which parses the parameters
 * of CSI and SS3 and only looks for the end of the other strings. No state is kept between calls,
 * so a string reported incomplete is scanned afresh when more bytes have come.
 */
#include "runtime/terminal/ControlSequence.h"

namespace vorn {
namespace {

constexpr char esc = '\x1b';
constexpr char bel = '\a';
constexpr char c1StringTerminator = '\x9c';
constexpr int largestParam = 1'000'000;

// The introducers after ESC, and their C1 forms in the same order.
constexpr std::string_view introducerKinds = "[OP]_^X";
// introducerAt pairs the two strings by index (0x90, third here, gives 'P'), so both must keep the
// same order.
constexpr std::string_view c1Introducers = "\x9b\x8f\x90\x9d\x9f\x9e\x98";

bool isMarker(char c) { return c == '<' || c == '=' || c == '>' || c == '?'; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// `begun` counts the parameters begun; only the first few are kept.
void startParam(ControlSequence& seq, int& begun) {
  ++begun;
  if (seq.paramCount < static_cast<int>(seq.params.size())) seq.params[seq.paramCount++] = -1;
}

void addDigit(ControlSequence& seq, int begun, char digit) {
  if (begun != seq.paramCount) return;  // a parameter past the ones kept
  int& value = seq.params[seq.paramCount - 1];
  if (value < 0) value = 0;
  // Digits past the limit are dropped: 999999 followed by 9 gives 9999999, the largest value
  // possible, so the int cannot overflow.
  if (value < largestParam) value = value * 10 + (digit - '0');
}

ScanResult scanSequence(Introducer intro, std::string_view body, ControlSequence& seq, std::size_t& length) {
  seq = ControlSequence{};
  seq.introducer = intro.kind;
  const bool csi = intro.kind == '[';
  std::size_t i = 0;
  if (csi && !body.empty() && isMarker(body[0])) seq.marker = body[i++];
  int begun = 0;
  bool inSubParam = false;  // after ':' until the next ';'
  for (; i < body.size() && i < longestControlString; ++i) {
    char c = body[i];
    if (c == 0) continue;
    if (c >= '0' && c <= '9') {
      if (begun == 0) startParam(seq, begun);
      // Sub-parameters are passed over: 1:3;5 gives 1 and 5.
      if (!inSubParam && seq.intermediate == 0) addDigit(seq, begun, c);
    } else if (c == ';') {
      // A leading ';' ends an empty first parameter: ;5 gives -1 and 5.
      if (begun == 0) startParam(seq, begun);
      startParam(seq, begun);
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
      // The breaking byte is left out of the length, so an ESC here can still open the next
      // sequence. A marker byte out of place does not get this far and is skipped.
      length = i;
      return ScanResult::malformed;
    }
  }
  if (i < longestControlString) return ScanResult::incomplete;
  length = longestControlString;
  return ScanResult::overlong;
}

// Up to ST (ESC \), or BEL for OSC, or the C1 ST after a C1 introducer; any
// other ESC breaks the string off and begins something new.
ScanResult scanString(Introducer intro, std::string_view body, std::size_t& length) {
  const bool c1 = intro.length == 1;
  std::size_t i = 0;
  for (; i < body.size() && i < longestControlString; ++i) {
    char c = body[i];
    if (c == esc) {
      // The byte that tells ST from a new sequence has not come yet.
      if (i + 1 == body.size()) return ScanResult::incomplete;
      bool terminator = body[i + 1] == '\\';
      length = terminator ? i + 2 : i;
      return terminator ? ScanResult::complete : ScanResult::malformed;
    }
    // After a two-byte introducer 0x9C does not end the string, as it can be a continuation byte
    // of UTF-8 text.
    if ((c == bel && intro.kind == ']') || (c == c1StringTerminator && c1)) {
      length = i + 1;
      return ScanResult::complete;
    }
  }
  if (i < longestControlString) return ScanResult::incomplete;
  length = longestControlString;
  return ScanResult::overlong;
}

}  // namespace

std::optional<Introducer> introducerAt(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes[0] == esc && introducerKinds.find(bytes[1]) != std::string_view::npos)
    return Introducer{bytes[1], 2};
  std::size_t c1 = bytes.empty() ? std::string_view::npos : c1Introducers.find(bytes[0]);
  if (c1 != std::string_view::npos) return Introducer{introducerKinds[c1], 1};
  return std::nullopt;
}

ScanResult scanControlString(Introducer intro, std::string_view body, ControlSequence& seq, std::size_t& length) {
  if (intro.kind == '[' || intro.kind == 'O') return scanSequence(intro, body, seq, length);
  // `seq` is left untouched here; only the length counts.
  return scanString(intro, body, length);
}

}  // namespace vorn
