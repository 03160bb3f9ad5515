#include "runtime/terminal/TtySignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace vorn::ttysignals {
namespace {

// Every signal whose default action ends the process and that can be taken
// safely at the next wait, besides the real-time ones (SIGRTMIN..SIGRTMAX).
// SIGPIPE and SIGXFSZ are not among them: the frame ignores both, so that
// they only make a write fail.
constexpr std::array endingSignals = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                      SIGUSR2, SIGALRM, SIGXCPU,   SIGVTALRM, SIGPROF,
                                      SIGTRAP, SIGSYS,  SIGPWR,    SIGSTKFLT};
constexpr std::array crashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array stopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::size_t bytesCapacity = 256;

struct Bytes {
  char data[bytesCapacity];
  std::size_t length = 0;
  bool set(std::string_view bytes) {
    if (bytes.size() > bytesCapacity) return false;
    std::memcpy(data, bytes.data(), bytes.size());
    length = bytes.size();
    return true;
  }
};

// Everything a handler touches is set up before the handlers are installed.
volatile sig_atomic_t pendingSignals[NSIG] = {};
volatile sig_atomic_t resized = 0;
bool endingTaken = false;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t holdingTerminal = 0;  // raw mode and our modes are set
volatile sig_atomic_t mouseOn = 0;
int wakePipe[2] = {-1, -1};
int ttyFd = -1;
termios originalMode{};
termios rawMode{};
Bytes giveBackBytes, takeBackBytes, mouseOnBytes;
void (*crashHook)() = nullptr;

struct sigaction previous[NSIG];
bool installed = false;

void wake() {
  [[maybe_unused]] ssize_t ignored = write(wakePipe[1], "s", 1);
}

void writeBytes(const Bytes& bytes) {
  [[maybe_unused]] ssize_t ignored = write(ttyFd, bytes.data, bytes.length);
}

// The terminal's own settings change only while SIGTTOU is held back: from
// the background it would stop the process half-way.
void setMode(const termios& mode) {
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &saved);
  tcsetattr(ttyFd, TCSANOW, &mode);
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

void giveBack() {
  if (!holdingTerminal) return;
  holdingTerminal = 0;
  writeBytes(giveBackBytes);
  setMode(originalMode);
}

// Only in the foreground: a job continued in the background leaves the
// terminal to the shell until it is brought back.
void takeBack() {
  if (holdingTerminal || tcgetpgrp(ttyFd) != getpgrp()) return;
  setMode(rawMode);
  writeBytes(takeBackBytes);
  if (mouseOn) writeBytes(mouseOnBytes);
  holdingTerminal = 1;
  continued = 1;
  wake();
}

void setHandler(int signo, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signo, &action, nullptr);
}

void onEnding(int signo) {
  int saved = errno;
  pendingSignals[signo] = 1;
  wake();
  errno = saved;
}

void onResize(int) {
  int saved = errno;
  resized = 1;
  wake();
  errno = saved;
}

// The terminal back, then the stop the signal asks for, by its default
// action. Execution goes on here when the process is continued, or at once
// when the system does not let it stop (a process group without a shell to
// continue it); either way the terminal is taken again.
void onStop(int signo) {
  int saved = errno;
  giveBack();
  setHandler(signo, SIG_DFL, 0);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signo);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);
  raise(signo);
  setHandler(signo, onStop, SA_RESTART);
  takeBack();
  errno = saved;
}

void onContinue(int) {
  int saved = errno;
  takeBack();
  errno = saved;
}

// The handler was installed with SA_RESETHAND and SA_NODEFER: the signal
// raised again takes its default action (a core dump, usually) at once.
void onCrash(int signo) {
  writeBytes(giveBackBytes);
  tcsetattr(ttyFd, TCSANOW, &originalMode);
  if (crashHook) crashHook();
  raise(signo);
}

template <class Each>
void forEachEndingSignal(Each each) {
  for (int signo : endingSignals) each(signo);
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) each(signo);
}

void handle(int signo, void (*handler)(int), int flags) {
  sigaction(signo, nullptr, &previous[signo]);
  setHandler(signo, handler, flags);
}

}  // namespace

bool install(const Handover& handover) {
  if (installed || !giveBackBytes.set(handover.giveBackBytes) || !takeBackBytes.set(handover.takeBackBytes) ||
      !mouseOnBytes.set(handover.mouseOnBytes))
    return false;
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  ttyFd = handover.ttyFd;
  originalMode = handover.original;
  rawMode = handover.raw;
  crashHook = handover.onCrash;
  holdingTerminal = 1;
  mouseOn = 0;
  resized = 0;
  continued = 0;
  endingTaken = false;
  forEachEndingSignal([](int signo) {
    pendingSignals[signo] = 0;
    handle(signo, onEnding, SA_RESTART);
  });
  for (int signo : crashSignals) handle(signo, onCrash, SA_RESETHAND | SA_NODEFER);
  for (int signo : stopSignals) handle(signo, onStop, SA_RESTART);
  handle(SIGCONT, onContinue, SA_RESTART);
  handle(SIGWINCH, onResize, SA_RESTART);
  installed = true;
  return true;
}

void uninstall() {
  if (!installed) return;
  auto restore = [](int signo) { sigaction(signo, &previous[signo], nullptr); };
  forEachEndingSignal(restore);
  for (int signo : crashSignals) restore(signo);
  for (int signo : stopSignals) restore(signo);
  restore(SIGCONT);
  restore(SIGWINCH);
  holdingTerminal = 0;
  close(wakePipe[0]);
  close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
  installed = false;
}

void noteMouseReporting(bool on) { mouseOn = on; }

int wakeFd() { return wakePipe[0]; }

void drainWake() {
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

std::optional<int> takeSignal() {
  std::optional<int> taken;
  forEachEndingSignal([&taken](int signo) {
    if (!taken && pendingSignals[signo]) {
      pendingSignals[signo] = 0;
      taken = signo;
    }
  });
  if (taken && *taken != SIGINT) endingTaken = true;
  return taken;
}

bool ending() {
  bool any = endingTaken;
  forEachEndingSignal([&any](int signo) { any = any || pendingSignals[signo]; });
  return any;
}

bool takeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool takeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

}  // namespace vorn::ttysignals
