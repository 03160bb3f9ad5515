#include "runtime/services/Frame.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/DescriptorWait.h"
#include "runtime/host/CrashCopy.h"
#include "runtime/host/HostPath.h"
#include "runtime/services/CommandOptions.h"
#include "runtime/screen/WindowRedraw.h"
#include "runtime/services/Platform.h"
#include "runtime/terminal/TtyTerminal.h"

namespace vorn {

namespace {

constexpr const char* breakMessage = "\nProgram interrupted\n\n";
constexpr const char* spaceBarRequest = "Press the SPACE bar";

// Exit statuses besides the entry's outcomes.
constexpr int statusWithoutProgram = 1;  // no terminal, a wrong option
constexpr int statusRuntimeError = 3;
constexpr int statusBreak = 128 + SIGINT;  // what a shell reports for an interrupt
constexpr int statusTerminalGone = 128 + SIGHUP;

// The current directory; empty when the system cannot say which it is.
std::string currentDirectory() {
  Result<std::string> current = host::currentDirectory();
  return current.ok() ? *current : "";
}

// Where the running program file lies.
std::string programDirectory() {
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
  return host::directoryOf(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
}

// One row of the whole screen, blanked and written from column 0.
void drawRow(Screen& screen, int row, const std::string& text) { screen.fillRow({row, 0}, screen.cols(), text, 7); }

std::string errorLine(int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%4d", number);
  return std::string(digits) + " " + std::string(runtimeErrorText(number));
}

// Any key ends the wait, and so does the end of input; a signal goes on to
// the frame, which ends the program by it.
void waitForKey(Keyboard& keyboard) {
  try {
    while (true) {
      KeyEvent e = keyboard.readEvent();
      if (e.kind == KeyEvent::Kind::character || e.kind == KeyEvent::Kind::extended ||
          e.kind == KeyEvent::Kind::paste)
        return;
    }
  } catch (const ProgramStop& stop) {
    if (stop.reason == ProgramStop::Reason::signal) throw;
  }
}

// A run-time error report takes the whole width of the last two rows, over
// whatever windows stand there (and there again after a resize): "1000
// Window does not fit on the screen" (the number right-aligned in four
// columns), then the request. The cursor stays hidden while the report
// waits: it stands wherever the stopped program left it, not on the report.
void reportRuntimeError(Platform& p, int number) {
  auto draw = [&p, number] {
    drawRow(p.screen, p.screen.rows() - 2, errorLine(number));
    drawRow(p.screen, p.screen.rows() - 1, spaceBarRequest);
  };
  draw();
  WindowRedraw redraw(p.screen, draw);
  p.screen.setCursorVisible(false);
  waitForKey(p.keyboard);
  p.screen.setCursorVisible(true);
}

int statusOf(ProgramOutcome outcome) {
  switch (outcome) {
    case ProgramOutcome::done: return 0;
    case ProgramOutcome::nothingDone: return 1;
    case ProgramOutcome::refused: return 2;
  }
  return 1;
}

// A stop by a signal ends the process by it (see reraise); this status only
// stands should the signal not end it.
int statusOf(const ProgramStop& stop) {
  switch (stop.reason) {
    case ProgramStop::Reason::breakKey: return statusBreak;
    case ProgramStop::Reason::runtimeError: return statusRuntimeError;
    case ProgramStop::Reason::signal: return 128 + stop.number;
    case ProgramStop::Reason::inputClosed: return statusTerminalGone;
  }
  return statusRuntimeError;
}

// --help and --version, or a wrong option: answered without a terminal. The
// exit status, or nothing when the program is to run.
std::optional<int> answerWithoutTerminal(const CommandOptions& command, const std::string& program,
                                         std::string_view usage) {
  switch (command.request) {
    case CommandOptions::Request::run: return std::nullopt;
    case CommandOptions::Request::help: std::fwrite(usage.data(), 1, usage.size(), stdout); break;
    case CommandOptions::Request::version: std::printf("%s (VORN suite) %s\n", program.c_str(), VORN_VERSION); break;
    case CommandOptions::Request::unknownOption:
      std::fprintf(stderr, "%s: unknown option %s (%s --help tells the usage)\n", program.c_str(),
                   command.unknownOption.c_str(), program.c_str());
      return statusWithoutProgram;
  }
  // Output that did not reach its file (a full disk) is no answer.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : statusWithoutProgram;
}

// Runs the entry operation; how it stopped, when it did not return.
std::optional<ProgramStop> runEntry(ProgramEntry entry, ProgramOutcome& outcome) {
  try {
    outcome = entry();
  } catch (const ProgramStop& stop) {
    return stop;
  } catch (const std::bad_alloc&) {
    return ProgramStop{ProgramStop::Reason::runtimeError, outOfMemory};
  }
  return std::nullopt;
}

// Reports the stop; the signal that ends the program, if one does.
int endStopped(const ProgramStop& stop) {
  try {
    reportStop(stop);
  } catch (const ProgramStop& during) {
    if (during.reason == ProgramStop::Reason::signal) return during.number;
  }
  return stop.reason == ProgramStop::Reason::signal ? stop.number : 0;
}

// Held output goes out and the last picture is shown, whatever stopped the
// program; but a printout cut short is cancelled, once the stop is shown.
// The signal that stopped a device's last wait, if one did.
int endProgram(Platform& p, bool stopped) {
  try {
    if (stopped) {
      p.screen.present();
      p.files.abandonPrintout();
    }
    p.files.closeAll();
    p.screen.present();
  } catch (const ProgramStop& stop) {
    if (stop.reason == ProgramStop::Reason::signal) return stop.number;
  }
  return 0;
}

// Ends the process the way the signal would have, so that the parent sees it.
void reraise(int signo) {
  std::signal(signo, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signo);
}

}  // namespace

void reportStop(const ProgramStop& stop) {
  Platform& p = platform();
  if (stop.reason == ProgramStop::Reason::runtimeError) reportRuntimeError(p, stop.number);
  if (stop.reason == ProgramStop::Reason::breakKey || stop.reason == ProgramStop::Reason::runtimeError)
    p.screen.writeText(breakMessage);
}

int runProgram(int argc, char** argv, ProgramEntry entry, FrameOptions options) {
  std::string program = host::baseName(argc > 0 ? argv[0] : "");
  CommandOptions command =
      readCommandOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), options.takesStartPosition);
  if (std::optional<int> answered = answerWithoutTerminal(command, program, options.usage)) return *answered;
  // A file size limit, or a reader that went away, must make a write fail,
  // not kill the program.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<TtyTerminal> terminal =
      TtyTerminal::open({.synchronizedOutput = options.synchronizedOutput, .onCrash = host::writeCrashCopy});
  if (!terminal) {
    std::fprintf(stderr, "%s: no controlling terminal\n", program.c_str());
    return statusWithoutProgram;
  }
  int status = 0;
  int stopSignal = 0;
  try {
    // A device that stops taking output holds the program only until a
    // key or a signal comes; once the program is stopped, and after its
    // end (the platform's own end included), not at all.
    Keyboard* keyboard = nullptr;
    WakeupScope wakeup({terminal->wakeDescriptors(), [&keyboard] { keyboard->pollNow(); }});
    Platform p(*terminal, std::move(command.nameWords), currentDirectory(), programDirectory());
    p.startPosition = command.start;
    keyboard = &p.keyboard;
    PlatformScope scope(p);
    ProgramOutcome outcome = ProgramOutcome::done;
    std::optional<ProgramStop> stop = runEntry(entry, outcome);
    status = stop ? statusOf(*stop) : statusOf(outcome);
    if (stop) {
      endWaits();
      stopSignal = endStopped(*stop);
    }
    if (int signo = endProgram(p, stop.has_value()); stopSignal == 0) stopSignal = signo;
    endWaits();
  } catch (...) {
    terminal->restore();  // even a fault must not leave the terminal raw
    throw;
  }
  terminal->restore();
  if (stopSignal != 0) {
    reraise(stopSignal);
    return 128 + stopSignal;
  }
  return status;
}

}  // namespace vorn
