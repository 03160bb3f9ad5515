#include "runtime/terminal/TtySignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace vorn::ttysignals {
namespace {

constexpr std::array<int, 4> terminationSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> crashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t restoreCapacity = 256;

// Everything a handler touches is set up before the handlers are installed.
volatile sig_atomic_t pendingSignals[terminationSignals.size()] = {};
volatile sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};
int crashTtyFd = -1;
char crashRestore[restoreCapacity];
std::size_t crashRestoreLength = 0;
termios crashTermios{};

struct sigaction previousTermination[terminationSignals.size()];
struct sigaction previousCrash[crashSignals.size()];
struct sigaction previousResize;
bool installed = false;

void wake() {
  int saved = errno;
  [[maybe_unused]] ssize_t ignored = write(wakePipe[1], "s", 1);
  errno = saved;
}

void onTermination(int signo) {
  for (std::size_t i = 0; i < terminationSignals.size(); ++i)
    if (terminationSignals[i] == signo) pendingSignals[i] = 1;
  wake();
}

void onResize(int) {
  resized = 1;
  wake();
}

// The handler was installed with SA_RESETHAND and SA_NODEFER: the signal
// raised again takes its default action (a core dump, usually) at once.
void onCrash(int signo) {
  [[maybe_unused]] ssize_t ignored = write(crashTtyFd, crashRestore, crashRestoreLength);
  tcsetattr(crashTtyFd, TCSANOW, &crashTermios);
  raise(signo);
}

void setHandler(int signo, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signo, &action, previous);
}

}  // namespace

bool install(int ttyFd, std::string_view restoreBytes, const termios& original) {
  if (installed || restoreBytes.size() > restoreCapacity) return false;
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  crashTtyFd = ttyFd;
  std::memcpy(crashRestore, restoreBytes.data(), restoreBytes.size());
  crashRestoreLength = restoreBytes.size();
  crashTermios = original;
  for (std::size_t i = 0; i < terminationSignals.size(); ++i) {
    pendingSignals[i] = 0;
    setHandler(terminationSignals[i], onTermination, SA_RESTART, &previousTermination[i]);
  }
  for (std::size_t i = 0; i < crashSignals.size(); ++i)
    setHandler(crashSignals[i], onCrash, SA_RESETHAND | SA_NODEFER, &previousCrash[i]);
  resized = 0;
  setHandler(SIGWINCH, onResize, SA_RESTART, &previousResize);
  installed = true;
  return true;
}

void uninstall() {
  if (!installed) return;
  for (std::size_t i = 0; i < terminationSignals.size(); ++i)
    sigaction(terminationSignals[i], &previousTermination[i], nullptr);
  for (std::size_t i = 0; i < crashSignals.size(); ++i) sigaction(crashSignals[i], &previousCrash[i], nullptr);
  sigaction(SIGWINCH, &previousResize, nullptr);
  close(wakePipe[0]);
  close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
  installed = false;
}

int wakeFd() { return wakePipe[0]; }

void drainWake() {
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

std::optional<int> takeSignal() {
  for (std::size_t i = 0; i < terminationSignals.size(); ++i) {
    if (pendingSignals[i]) {
      pendingSignals[i] = 0;
      return terminationSignals[i];
    }
  }
  return std::nullopt;
}

bool takeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

}  // namespace vorn::ttysignals
