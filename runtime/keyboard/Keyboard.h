#pragma once
// The PC keyboard on top of the terminal: a type-ahead of 128 keys, readChar
// with its two-code extended keys, the break (Ctrl-C, SIGINT), pause (Ctrl-S)
// and printer echo (Ctrl-P) handled in one place, and the events the editor
// engine and the picker read directly.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/screen/Screen.h"
#include "runtime/terminal/Terminal.h"

namespace vorn {

inline constexpr std::size_t typeAheadKeys = 128;

class Keyboard {
 public:
  Keyboard(Terminal& terminal, Screen& screen);

  // The next key, not shown: a character, or 0 and then (at the next call)
  // the scan code of an extended key. Fails on Ctrl-Z. Presents the screen
  // before it waits. Ctrl-C and SIGINT stop the program (ProgramStop
  // breakKey); SIGTERM/SIGHUP/SIGQUIT stop it with the signal; a closed
  // input stops it with inputClosed.
  std::optional<char> readChar();
  // The same key whole, for a line typed at the cursor: a character (Ctrl-Z
  // too), an extended key, a paste, or a character the code page lacks (its
  // code point, which a UTF-8 line takes). Drops the second code readChar
  // still holds.
  KeyEvent readKey();

  // The next event for a full-screen owner (editor engine, picker): no break,
  // pause or echo handling, Ctrl-C is an ordinary key; a paste or mouse event
  // as it came. Signals other than SIGINT and a closed input stop the program
  // as in readChar. Presents the screen before it waits; `timeoutMs` as
  // Terminal::readKey. Drops the second code readChar still holds.
  std::optional<KeyEvent> readEvent(int timeoutMs);
  // The same without a time limit: always an event.
  KeyEvent readEvent();

  // Called on entry of every operation; acts every 256th call once 5 ms
  // have passed since the terminal was last asked: takes what the terminal
  // has without waiting, handles break, pause and printer echo, and keeps the
  // other keys (up to 128, later ones are lost); and brings the terminal up
  // to date when it was last done more than 30 ms ago, so that a long job
  // shows what it wrote.
  void pollKeyboard() {
    // Inline: a print loop calls it twice per line.
    if (++pollCount_ % pollInterval == 0) pollWhenDue();
  }
  // The same at once, for a long computation that must notice a break now.
  void pollNow();

  bool printerEcho() const { return printerEcho_; }

 private:
  static constexpr unsigned pollInterval = 256;
  void pollWhenDue();  // pollNow unless the terminal was asked less than 5 ms ago
  // Where a key is taken from: the type-ahead, then the terminal; the
  // terminal alone (keys typed from now on); the terminal without waiting.
  enum class Source { typeAheadFirst, typed, look };
  std::optional<KeyEvent> nextEvent(int timeoutMs, Source source);
  KeyEvent nextKey();  // readKey's event, with the break, pause and echo handled
  bool handleControlKey(const KeyEvent& e);          // break, pause, echo
  void pause();                                      // Ctrl-S: until the next key
  void keep(const KeyEvent& e);
  std::optional<char> characterKey(std::uint8_t ch);
  void startPaste(std::string_view utf8);
  std::optional<char> takePasted();

  Terminal& terminal_;
  Screen& screen_;
  std::deque<KeyEvent> typeAhead_;
  std::optional<std::uint8_t> pendingScan_;
  std::string pasted_;  // a paste readChar hands out byte by byte, from pastedAt_
  std::size_t pastedAt_ = 0;
  std::chrono::steady_clock::time_point lastPresent_{};
  std::chrono::steady_clock::time_point lastPoll_{};  // the terminal last asked for keys
  unsigned pollCount_ = 0;
  bool printerEcho_ = false;
};

}  // namespace vorn
