#pragma once
// Turns the bytes a terminal sends into KeyEvents: the CSI and SS3 forms of
// xterm, tmux, rxvt and the Linux console (with modifiers), the sequences the
// terminal's terminfo entry declares, bracketed paste, SGR mouse reports and
// UTF-8 characters. Knows nothing of time: an incomplete sequence is its own
// answer, and the caller decides after the Esc wait that it was a bare Esc.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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
  // bare Esc, then the rest as keys of their own).
  void flushIncomplete();

  // Terminal reports that are not keys (mode and device-attribute answers)
  // are kept apart for the terminal: the mode 2026 answer, when it came.
  std::optional<bool> synchronizedOutputReported() const;
  bool deviceAttributesReported() const;

  // ... implementation detail is up to KeyDecoder.cpp
 private:
  std::string pending_;
  std::vector<KeyEvent> ready_;
  std::optional<bool> sync2026_;
  bool deviceAttributes_ = false;
  struct Entry;
  std::vector<std::pair<std::string, KeyEvent>> table_;
  std::size_t decodeOne(bool force);
};

}  // namespace vorn
