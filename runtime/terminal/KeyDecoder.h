#pragma once
// Turns the bytes a terminal sends into KeyEvents: the CSI and SS3 forms of
// xterm, tmux, rxvt and the Linux console (with modifiers), the sequences the
// terminal's terminfo entry declares, bracketed paste, SGR mouse reports and
// UTF-8 characters. Knows nothing of time: an incomplete sequence is its own
// answer, and the caller decides after the Esc wait that it was a bare Esc.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/terminal/KeyEvent.h"

namespace vorn {

class KeyDecoder {
 public:
  KeyDecoder();  // the built-in table only
  // Adds the key sequences of the terminfo entry for $TERM (libtinfo).
  void addTerminfoKeys();

  void feed(std::string_view bytes);
  // The next complete event, if any.
  std::optional<KeyEvent> next();
  // True when the bytes held could still be the start of a longer sequence.
  bool incomplete() const;
  // Called after the Esc wait ran out: what is held is taken as it stands (a
  // bare Esc, then the rest as keys of their own). True when it was a lone
  // Esc, now the Esc key.
  bool flushIncomplete();
  // Bytes that came soon after a lone Esc was taken as the Esc key: when
  // they are the rest of a cursor or function key sequence that makes a key
  // with that Esc, it is that key, marked `afterLoneEsc`; otherwise (a
  // letter, as in Esc then Q) they are fed as they are.
  void feedAfterLoneEsc(std::string_view bytes);
  // True inside a bracketed paste whose end marker has not come.
  bool pasting() const { return inPaste_; }
  // Called when a paste's end marker has not come after the paste wait: the
  // bytes so far are the paste, and what follows is keys again.
  void endPaste();

  // Terminal reports that are not keys (mode and device-attribute answers)
  // are kept apart for the terminal: the mode 2026 answer, when it came.
  std::optional<bool> synchronizedOutputReported() const;
  bool deviceAttributesReported() const;

  // The key sequences known besides the CSI and SS3 patterns (built in,
  // then terminfo's).
  const std::vector<std::pair<std::string, KeyEvent>>& table() const { return table_; }

 private:
  std::string pending_;  // bytes not yet decoded: at most an incomplete sequence
  std::deque<KeyEvent> ready_;
  std::optional<bool> sync2026_;
  bool deviceAttributes_ = false;
  bool inPaste_ = false;
  std::string pasteRaw_;  // the pasted bytes so far, before conversion
  std::vector<std::pair<std::string, KeyEvent>> table_;

  void decodePending(bool force);
  // Decodes what starts `bytes`; the number of bytes taken, 0 when they are
  // the start of a sequence still arriving (never when `force`).
  std::size_t decodeOne(std::string_view bytes, bool force);
  std::size_t decodeEscape(std::string_view bytes, bool force);
  std::optional<std::size_t> decodeControlSequence(std::string_view bytes);
  std::size_t decodePaste(std::string_view bytes);
  std::size_t decodeUtf8(std::string_view bytes, bool force);
};

}  // namespace vorn
