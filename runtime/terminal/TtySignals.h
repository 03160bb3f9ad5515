#pragma once
// The signals while the terminal is ours: the termination signals and window
// size changes are noted and wake a waiting read (through a self-pipe); a
// crash gives the terminal back with async-signal-safe calls and then takes
// its default course.
#include <termios.h>

#include <optional>
#include <string_view>

namespace vorn::ttysignals {

// `restoreBytes` (written to `ttyFd`) and `original` are what a crash
// restores; both are copied.
bool install(int ttyFd, std::string_view restoreBytes, const termios& original);
void uninstall();

// Readable when a signal arrived; drain it before waiting again.
int wakeFd();
void drainWake();

// The next SIGINT, SIGTERM, SIGHUP or SIGQUIT not yet taken.
std::optional<int> takeSignal();
// True once after each window size change.
bool takeResize();

}  // namespace vorn::ttysignals
