#pragma once
// The narrow interface between the run-time layer and whatever shows the
// screen and delivers the keys: the real terminal (TtyTerminal) or the
// in-memory twin for tests (MemoryTerminal).
#include <optional>

#include "runtime/terminal/CellGrid.h"
#include "runtime/terminal/KeyEvent.h"

namespace vorn {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Brings the picture up to date with `cells`; only what changed since the
  // last call is sent.
  virtual void present(const CellGrid& cells, ScreenPos cursor, bool cursorVisible) = 0;

  // The terminal's rows and columns as last learnt: at the start and with
  // each resize that readKey reports.
  virtual ScreenSize size() const { return {}; }

  // The next input event, waiting at most `timeoutMs` milliseconds (0: only
  // what is already there; negative: without limit). Nothing on a time-out.
  // A bare Esc is told from the start of a key sequence here. A resize, or
  // the terminal taken back after a stop, comes as the signal SIGWINCH or
  // SIGCONT: what the terminal showed is lost, and the picture is to be
  // presented again whole.
  virtual std::optional<KeyEvent> readKey(int timeoutMs) = 0;

  // What the terminal shows is no longer known (another program wrote to
  // it): the next present sends the whole picture.
  virtual void forgetPicture() {}

  // Mouse reports on or off (on only while the editor or the picker runs, so
  // that the terminal's own selection works elsewhere).
  virtual void setMouseReporting(bool on) = 0;

  // Gives the terminal back as it was found. Called once at the end; the
  // last picture stays.
  virtual void restore() = 0;
};

}  // namespace vorn
