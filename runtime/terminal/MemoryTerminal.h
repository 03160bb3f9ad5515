#pragma once
// The in-memory twin of the terminal for tests: keys are fed as the bytes a
// terminal would send (decoded by the same KeyDecoder), and the picture is
// read back as a grid of the size it was presented at (25x80 unless the
// terminal is resized). When the fed input runs out a blocking read reports
// the input closed, so a test never hangs.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/terminal/KeyDecoder.h"
#include "runtime/terminal/Terminal.h"

namespace vorn {

class MemoryTerminal : public Terminal {
 public:
  void feed(std::string_view bytes);
  void feedSignal(int signo);
  // The terminal takes this size once the keys fed before are read, and
  // says so as SIGWINCH; the keys fed after it come after that.
  void resize(ScreenSize size);

  void present(const CellGrid& cells, ScreenPos cursor, bool cursorVisible) override;
  ScreenSize size() const override { return size_; }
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
  // The whole screen, its rows joined by line feeds, trailing blanks removed.
  std::string screenText() const;

  int presentCount = 0;
  int forgetCount = 0;
  bool mouseReporting = false;
  bool restored = false;

 private:
  // Input fed after a resize that has not taken place yet: bytes, or the
  // size of the next resize.
  struct Later {
    std::string bytes;
    std::optional<ScreenSize> size;
  };
  std::optional<KeyEvent> nextFedKey();

  KeyDecoder decoder_;
  std::deque<int> signals_;
  std::deque<Later> later_;
  ScreenSize size_;
  CellGrid shown_{};
  ScreenPos cursor_{};
  bool cursorVisible_ = true;
};

}  // namespace vorn
