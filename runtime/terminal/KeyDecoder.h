#pragma once
// Turns the bytes a terminal sends into KeyEvents: the CSI and SS3 forms of
// xterm, tmux, rxvt and the Linux console (with modifiers), the sequences the
// terminal's terminfo entry declares, bracketed paste, SGR mouse reports and
// UTF-8 characters. Every other control string a terminal sends (answers,
// DCS, OSC, APC, PM and SOS strings, 7-bit or 8-bit) is taken whole and
// dropped. Keeps no clock: an incomplete sequence is its own answer, the
// decoder says how long what it holds may wait for its rest, and the caller
// decides after that wait that it was a bare Esc.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/terminal/ControlSequence.h"
#include "runtime/terminal/KeyEvent.h"

namespace vorn {

// The wait after a lone Esc before it is taken as the Esc key.
inline constexpr int bareEscWaitMs = 50;
// While an answer of the terminal is due: the wait for the rest of an answer
// begun (a slow link splits what the terminal sent at once).
inline constexpr int answerWaitMs = 1000;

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
  // How long the bytes held may wait for their rest before flushIncomplete.
  int holdWaitMs() const;
  // Called after the wait ran out: what is held is taken as it stands (a
  // bare Esc, then the rest as keys of their own; an answer cut short while
  // one is due, or the rest of a control string too long to hold, dropped).
  // True when it was a lone Esc, now the Esc key.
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

  // The terminal was asked questions: until the device attributes answer
  // comes (the last one asked) or expectAnswers(false), an Esc that may begin
  // an answer waits answerWaitMs for the rest, and an answer cut short or
  // broken is dropped whole instead of becoming keys.
  void expectAnswers(bool due) { answersDue_ = due; }
  bool expectingAnswers() const { return answersDue_; }
  // Bytes `next` came after the bare-Esc wait: true when what is held is an
  // Esc alone, kept longer only because an answer is due, and `next` begins
  // no answer. That Esc was then the Esc key (flushIncomplete first).
  bool escEndsBefore(std::string_view next) const;

  // The key sequences known besides the CSI and SS3 patterns (built in,
  // then terminfo's).
  const std::vector<std::pair<std::string, KeyEvent>>& table() const { return table_; }

 private:
  std::string pending_;  // bytes not yet decoded: at most an incomplete sequence
  // A control string too long to hold: its rest is dropped up to its end.
  std::optional<Introducer> skipping_;
  std::deque<KeyEvent> ready_;
  std::optional<bool> sync2026_;
  bool deviceAttributes_ = false;
  bool answersDue_ = false;
  bool inPaste_ = false;
  std::string pasteRaw_;  // the pasted bytes so far, before conversion
  std::vector<std::pair<std::string, KeyEvent>> table_;

  void decodePending(bool force);
  // Decodes what starts `bytes`; the number of bytes taken, 0 when they are
  // the start of a sequence still arriving (never when `force`).
  std::size_t decodeOne(std::string_view bytes, bool force);
  std::size_t decodeEscape(std::string_view bytes, bool force);
  // The bytes a control string takes; nothing when it is no control string
  // after all, and they are keys.
  std::optional<std::size_t> decodeControl(std::string_view bytes, Introducer intro, bool force);
  std::optional<std::size_t> takeSequence(std::string_view bytes, const ControlSequence& seq, std::size_t length,
                                          bool force);
  std::size_t skipRest(std::string_view bytes, bool force);
  std::size_t decodePaste(std::string_view bytes);
  std::size_t decodeUtf8(std::string_view bytes, bool force);
};

}  // namespace vorn
