#pragma once
// The in-memory twin of the terminal for tests: keys are fed as the bytes a
// terminal would send (decoded by the same KeyDecoder), and the picture is
// read back as a 25x80 grid. When the fed input runs out a blocking read
// reports the input closed, so a test never hangs.
#include <deque>
#include <string>
#include <string_view>

#include "runtime/terminal/KeyDecoder.h"
#include "runtime/terminal/Terminal.h"

namespace vorn {

class MemoryTerminal : public Terminal {
 public:
  void feed(std::string_view bytes);
  void feedSignal(int signo);

  void present(const CellGrid& cells, ScreenPos cursor, bool cursorVisible) override;
  std::optional<KeyEvent> readKey(int timeoutMs) override;
  void forgetPicture() override { ++forgetCount; }
  void setMouseReporting(bool on) override { mouseReporting = on; }
  void restore() override { restored = true; }

  // What was presented last.
  const CellGrid& shown() const { return shown_; }
  ScreenPos cursor() const { return cursor_; }
  bool cursorVisible() const { return cursorVisible_; }
  // One row as UTF-8 text through the glyph table, trailing blanks kept.
  std::string rowText(int row) const;
  // The whole screen, 25 rows joined by line feeds, trailing blanks removed.
  std::string screenText() const;

  int presentCount = 0;
  int forgetCount = 0;
  bool mouseReporting = false;
  bool restored = false;

 private:
  KeyDecoder decoder_;
  std::deque<int> signals_;
  CellGrid shown_{};
  ScreenPos cursor_{};
  bool cursorVisible_ = true;
};

}  // namespace vorn
