#include "runtime/terminal/KeyDecoder.h"

#include <algorithm>

#include "runtime/core/CodePage437.h"
#include "runtime/core/Utf8.h"
#include "runtime/terminal/ControlSequence.h"
#include "runtime/terminal/KeySequences.h"
#include "runtime/terminal/PcKeys.h"
#include "runtime/terminal/SequenceMeaning.h"

namespace vorn {
namespace {

constexpr char esc = '\x1b';
constexpr std::string_view pasteEnd = "\x1b[201~";
constexpr std::size_t x10MouseRest = 3;  // the bytes after ESC [ M

struct TableMatch {
  std::size_t length = 0;  // of the longest entry that starts `bytes`
  const KeyEvent* key = nullptr;
  bool couldGrow = false;  // `bytes` is the start of a longer entry
};

TableMatch matchTable(const SequenceTable& table, std::string_view bytes) {
  TableMatch match;
  for (const auto& [sequence, key] : table) {
    if (bytes.starts_with(sequence)) {
      if (sequence.size() > match.length) match = TableMatch{sequence.size(), &key, match.couldGrow};
    } else if (std::string_view(sequence).starts_with(bytes)) {
      match.couldGrow = true;
    }
  }
  return match;
}

// True when `bytes` are the first bytes of a valid UTF-8 sequence whose rest
// has not come yet.
bool utf8StillArriving(std::string_view bytes) {
  auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t length = lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
  if (bytes.size() >= length) return false;
  return std::all_of(bytes.begin() + 1, bytes.end(), isUtf8Continuation);
}

// An Esc alone, or the start of any control string but SS3 (which only keys
// use): what an answer of the terminal begins with.
bool mayBeginAnswer(std::string_view bytes) {
  if (bytes.size() == 1 && bytes[0] == esc) return true;
  std::optional<Introducer> intro = introducerAt(bytes);
  return intro && intro->kind != 'O';
}

KeyEvent unmappableKey() {
  KeyEvent key;
  key.kind = KeyEvent::Kind::unmappable;
  return key;
}

// The pasted bytes, handed over without a copy: `raw` is left empty.
KeyEvent pasteEvent(std::string& raw) {
  KeyEvent paste;
  paste.kind = KeyEvent::Kind::paste;
  paste.utf8.swap(raw);
  return paste;
}

}  // namespace

KeyDecoder::KeyDecoder() : table_(builtInSequences()) {}

void KeyDecoder::addTerminfoKeys() {
  for (auto& entry : terminfoSequences()) {
    bool known = std::any_of(table_.begin(), table_.end(), [&](const auto& e) { return e.first == entry.first; });
    if (!known) table_.push_back(std::move(entry));
  }
}

void KeyDecoder::feed(std::string_view bytes) {
  pending_.append(bytes);
  decodePending(false);
}

std::optional<KeyEvent> KeyDecoder::next() {
  if (ready_.empty()) return std::nullopt;
  KeyEvent key = std::move(ready_.front());
  ready_.pop_front();
  return key;
}

bool KeyDecoder::incomplete() const { return (!pending_.empty() || skipping_) && !inPaste_; }

int KeyDecoder::holdWaitMs() const {
  bool answer = skipping_ ? skipping_->kind != 'O' : mayBeginAnswer(pending_);
  return answersDue_ && answer ? answerWaitMs : bareEscWaitMs;
}

bool KeyDecoder::escEndsBefore(std::string_view next) const {
  if (!answersDue_ || inPaste_ || pending_.size() != 1 || pending_[0] != esc || next.empty()) return false;
  const char joined[] = {esc, next[0]};
  return !mayBeginAnswer(std::string_view(joined, 2));
}

bool KeyDecoder::flushIncomplete() {
  if (inPaste_) return false;
  if (skipping_) {
    // A string too long to hold that never ended: nothing of it is a key,
    // not even an Esc that may have begun its terminator.
    skipping_.reset();
    pending_.clear();
    return false;
  }
  bool loneEsc = pending_.size() == 1 && pending_[0] == esc;
  decodePending(true);
  return loneEsc;
}

void KeyDecoder::feedAfterLoneEsc(std::string_view bytes) {
  // Only the rest of a cursor or function key sequence is joined: a letter
  // after a lone Esc is what a quick hand types at the quit warning (Esc, Q).
  bool sequenceRest = !bytes.empty() && (bytes[0] == '[' || bytes[0] == 'O');
  if (inPaste_ || !pending_.empty() || !sequenceRest) return feed(bytes);
  std::string joined = std::string(1, esc).append(bytes);
  std::size_t before = ready_.size();
  // What came is all there is of the key: no waiting for more.
  std::size_t taken = decodeEscape(joined, true);
  if (taken <= 1) {
    ready_.resize(before);  // the Esc again: it was taken already
    return feed(bytes);
  }
  if (ready_.size() > before) ready_[before].afterLoneEsc = true;
  feed(std::string_view(joined).substr(taken));
}

void KeyDecoder::endPaste() {
  if (!inPaste_) return;
  pasteRaw_.append(pending_);
  pending_.clear();
  ready_.push_back(pasteEvent(pasteRaw_));
  inPaste_ = false;
}

std::optional<bool> KeyDecoder::synchronizedOutputReported() const { return sync2026_; }

bool KeyDecoder::deviceAttributesReported() const { return deviceAttributes_; }

void KeyDecoder::decodePending(bool force) {
  std::string_view rest = pending_;
  while (!rest.empty()) {
    std::size_t taken = decodeOne(rest, force);
    if (taken == 0) break;
    rest.remove_prefix(taken);
  }
  pending_.erase(0, pending_.size() - rest.size());
}

std::size_t KeyDecoder::decodeOne(std::string_view bytes, bool force) {
  if (inPaste_) return decodePaste(bytes);
  if (skipping_) return skipRest(bytes, force);
  auto byte = static_cast<std::uint8_t>(bytes[0]);
  if (byte == esc) return decodeEscape(bytes, force);
  // The 8-bit introducers: no UTF-8 character starts with one.
  if (std::optional<Introducer> c1 = introducerAt(bytes))
    if (std::optional<std::size_t> taken = decodeControl(bytes, *c1, force)) return *taken;
  if (byte >= 0x80) return decodeUtf8(bytes, force);
  ready_.push_back(plainByteKey(byte));
  return 1;
}

// An Esc that starts no sequence we know is the Esc key, and what follows is
// a key of its own.
std::size_t KeyDecoder::decodeEscape(std::string_view bytes, bool force) {
  if (bytes.size() == 1 && !force) return 0;
  TableMatch match = matchTable(table_, bytes);
  if (match.couldGrow && !force) return 0;
  if (match.key) {
    ready_.push_back(*match.key);
    return match.length;
  }
  if (std::optional<Introducer> intro = introducerAt(bytes))
    if (std::optional<std::size_t> taken = decodeControl(bytes, *intro, force)) return *taken;
  // Esc and a letter or digit together is how terminals send Alt with it
  // (Esc O is the start of a sequence cut short).
  if (bytes.size() > 1 && bytes[1] != 'O') {
    char c = bytes[1];
    std::uint8_t code = scan::altLetter(c);
    if (code == 0) code = scan::altDigit(c);
    if (code != 0) {
      ready_.push_back(KeyEvent::extended(code, c >= 'A' && c <= 'Z', false, true));
      return 2;
    }
  }
  ready_.push_back(KeyEvent::character(escKey));
  return 1;
}

// A well-formed control string is taken whole, whether we know it or not: 0
// while it is still arriving. One cut short (when `force`) or broken off is
// dropped while an answer is due; otherwise its bytes are keys as typed.
std::optional<std::size_t> KeyDecoder::decodeControl(std::string_view bytes, Introducer intro, bool force) {
  ControlSequence seq;
  std::size_t length = 0;
  ScanResult scanned = scanControlString(intro, bytes.substr(intro.length), seq, length);
  length += intro.length;
  if (scanned == ScanResult::complete) {
    if (intro.kind == '[' || intro.kind == 'O') return takeSequence(bytes, seq, length, force);
    return length;  // a string: nothing the programs use
  }
  if (scanned == ScanResult::overlong) {
    skipping_ = intro;
    return length;
  }
  if (scanned == ScanResult::incomplete) {
    if (!force) return 0;
    length = bytes.size();
  }
  if (answersDue_ && intro.kind != 'O') return length;
  return std::nullopt;
}

// A complete CSI or SS3 sequence of `length` bytes at the start of `bytes`.
std::optional<std::size_t> KeyDecoder::takeSequence(std::string_view bytes, const ControlSequence& seq,
                                                    std::size_t length, bool force) {
  if (seq.introducer == '[' && seq.final == 'M' && seq.paramCount == 0 && seq.marker == 0) {
    if (bytes.size() < length + x10MouseRest) return force ? std::nullopt : std::optional<std::size_t>(0);
    ready_.push_back(x10MouseEvent(bytes[length], bytes[length + 1], bytes[length + 2]));
    return length + x10MouseRest;
  }
  SequenceMeaning meaning = meaningOf(seq);
  switch (meaning.what) {
    case SequenceMeaning::What::key: ready_.push_back(std::move(meaning.key)); break;
    case SequenceMeaning::What::pasteStart: inPaste_ = true; break;
    case SequenceMeaning::What::modeReport: sync2026_ = meaning.supported; break;
    case SequenceMeaning::What::deviceAttributes:
      // Asked last, answered last: no other answer is due.
      deviceAttributes_ = true;
      answersDue_ = false;
      break;
    case SequenceMeaning::What::nothing: break;
  }
  return length;
}

// The rest of a control string too long to hold, dropped up to its end; an
// Esc last in what came is held, as it may begin the terminator.
std::size_t KeyDecoder::skipRest(std::string_view bytes, bool force) {
  ControlSequence seq;
  std::size_t length = 0;
  switch (scanControlString(*skipping_, bytes, seq, length)) {
    case ScanResult::overlong: return length;
    case ScanResult::incomplete: return bytes.size() - (bytes.back() == esc ? 1 : 0);
    case ScanResult::complete:
    case ScanResult::malformed: break;
  }
  skipping_.reset();
  return length > 0 ? length : decodeOne(bytes, force);
}

// Inside a paste no byte is a key: everything up to the end marker is text.
// The last few bytes are held back while they could be the marker's start.
std::size_t KeyDecoder::decodePaste(std::string_view bytes) {
  std::size_t end = bytes.find(pasteEnd);
  if (end != std::string_view::npos) {
    pasteRaw_.append(bytes.substr(0, end));
    ready_.push_back(pasteEvent(pasteRaw_));
    inPaste_ = false;
    return end + pasteEnd.size();
  }
  std::size_t safe = bytes.size() > pasteEnd.size() - 1 ? bytes.size() - (pasteEnd.size() - 1) : 0;
  pasteRaw_.append(bytes.substr(0, safe));
  return safe;
}

std::size_t KeyDecoder::decodeUtf8(std::string_view bytes, bool force) {
  char32_t c = 0;
  std::size_t length = cp437::decodeUtf8(bytes, c);
  if (length == 0) {
    if (!force && utf8StillArriving(bytes)) return 0;
    ready_.push_back(unmappableKey());
    return 1;
  }
  std::optional<std::uint8_t> byte = cp437::fromUnicode(c);
  KeyEvent key = byte ? KeyEvent::character(*byte) : unmappableKey();
  key.glyph = byte.has_value();
  key.codePoint = c;
  ready_.push_back(key);
  return length;
}

}  // namespace vorn
