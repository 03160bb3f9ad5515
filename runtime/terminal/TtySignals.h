#pragma once
// The signals while the terminal is ours. Every signal that would end the
// process is noted and wakes a waiting read (through a self-pipe), so that
// the program ends its own way, terminal given back; so are window size
// changes. A stop (SIGTSTP, SIGTTIN, SIGTTOU) gives the terminal back as it
// was found before the process stops, and the continue takes it again and
// asks for a whole repaint. A crash gives the terminal back with
// async-signal-safe calls and then takes its default course.
#include <termios.h>

#include <optional>
#include <string_view>

namespace vorn::ttysignals {

// What the handlers need to give the terminal back and take it again; the
// bytes are copied.
struct Handover {
  int ttyFd = -1;
  termios original{};
  termios raw{};
  std::string_view giveBackBytes;  // the terminal's usual state
  std::string_view takeBackBytes;  // the program's modes again, after a stop
  std::string_view mouseOnBytes;   // written after takeBackBytes while mouse reports are on
  // Called in a crash after the terminal was given back; async-signal-safe
  // calls only.
  void (*onCrash)() = nullptr;
};

bool install(const Handover& handover);
void uninstall();

// Whether mouse reports are on, for the take-back after a stop.
void noteMouseReporting(bool on);

// Readable when a signal arrived; drain it before waiting again.
int wakeFd();
void drainWake();

// The next signal not yet taken that would end the process (SIGINT among
// them).
std::optional<int> takeSignal();
// True while such a signal waits to be taken, and for good once one other
// than SIGINT was taken (the program is on its way out; the editor takes
// SIGINT as no more than a key): output waits must not hold the end up.
bool ending();
// True once after each window size change.
bool takeResize();
// True once after the process was continued and took the terminal again:
// what the terminal shows is unknown.
bool takeContinued();

}  // namespace vorn::ttysignals
