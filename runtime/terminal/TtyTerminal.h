#pragma once
// The real terminal: the controlling terminal in raw mode, no alternate
// screen, cell differences as escape sequences, glyphs through the code page
// 437 table, keys through KeyDecoder, signals turned into events, and the
// terminal restored on every way out.
#include <memory>
#include <optional>
#include <vector>

#include "runtime/terminal/Terminal.h"

namespace vorn {

struct TtyOptions {
  // Repaints wrapped in synchronized updates (mode 2026) when the terminal
  // has colour and says it supports it: the editor's.
  bool synchronizedOutput = false;
  // Called in a crash once the terminal is given back; async-signal-safe
  // calls only.
  void (*onCrash)() = nullptr;
};

class TtyTerminal : public Terminal {
 public:
  // Opens the controlling terminal; nothing when there is none.
  static std::unique_ptr<TtyTerminal> open(TtyOptions options);
  ~TtyTerminal() override;

  void present(const CellGrid& cells, ScreenPos cursor, bool cursorVisible) override;
  ScreenSize size() const override;
  std::optional<KeyEvent> readKey(int timeoutMs) override;
  void forgetPicture() override;
  void setMouseReporting(bool on) override;
  void restore() override;

  // Readable when a key or a signal comes: what a wait for another
  // descriptor watches as well (see DescriptorWait.h).
  std::vector<int> wakeDescriptors() const;

  struct State;  // defined in TtyTerminal.cpp

 private:
  explicit TtyTerminal(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Bytes that come this soon after a lone Esc was taken as the Esc key are
// the rest of its key when they make one with it (a slow link split them).
inline constexpr int lateKeyRestMs = 150;
// The wait without a byte after which a paste whose end marker never came is
// taken as ended.
inline constexpr int unendedPasteWaitMs = 1000;

}  // namespace vorn
