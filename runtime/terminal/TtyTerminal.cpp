#include "runtime/terminal/TtyTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "runtime/core/Deadline.h"
#include "runtime/core/DescriptorWait.h"
#include "runtime/core/Utf8Locale.h"
#include "runtime/core/WriteAll.h"
#include "runtime/terminal/DrawingAbilities.h"
#include "runtime/terminal/EscapeSequences.h"
#include "runtime/terminal/KeyDecoder.h"
#include "runtime/terminal/Painter.h"
#include "runtime/terminal/TerminalAbilities.h"
#include "runtime/terminal/Terminfo.h"
#include "runtime/terminal/TtySignals.h"

namespace vorn {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t readChunk = 4096;
// How long after the question an answer is looked for before each frame.
constexpr auto answerLookout = std::chrono::seconds(1);
// How long after the question an Esc may be the start of an answer: past
// this, a terminal that has not answered is taken to answer nothing.
constexpr auto answersDueFor = std::chrono::seconds(3);

// What the terminal is given back: the whole screen to scroll where the
// painter may have set a scroll region, the end of any half-sent
// synchronized update, default colours, wrapping, a visible cursor, no
// bracketed paste, no mouse reports (where the terminal has them). The
// cursor stays where the program's cursor was.
std::string restoreSequence(const TerminalAbilities& abilities, const DrawingAbilities& drawing) {
  std::string out;
  if (drawing.scrollRegion && drawing.saveCursor) {
    out.append(esc::saveCursor).append(esc::wholeScreenRegion).append(esc::restoreCursor);
  }
  out.append(esc::endSynchronizedUpdate);
  out.append(esc::resetAttributes);
  out.append(esc::autoMarginOn);
  out.append(esc::showCursor);
  out.append(esc::bracketedPasteOff);
  if (abilities.reportsMouse) {
    out.append(esc::mouseSgrOff);
    out.append(esc::mouseDragOff);
    out.append(esc::mouseButtonsOff);
  }
  return out;
}

// The program's modes again after a stop: drawing without wrapping, pasted
// text marked.
std::string takeBackSequence() {
  std::string out;
  out.append(esc::autoMarginOff);
  out.append(esc::bracketedPasteOn);
  return out;
}

std::string mouseOnSequence() {
  std::string out;
  out.append(esc::mouseButtonsOn);
  out.append(esc::mouseDragOn);
  out.append(esc::mouseSgrOn);
  return out;
}

// What $TERM and its terminfo entry say the terminal can answer.
TerminalAbilities abilitiesOfThisTerminal() {
  const char* term = std::getenv("TERM");
  return terminalAbilities(term ? term : "", terminfo::stringCap("kmous").has_value());
}

// No echo, no line editing, no signals from keys (Ctrl-C is byte 3), no flow
// control (Ctrl-S and Ctrl-Q are keys), no output processing.
termios rawMode(termios mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// How long the end of the program waits for a terminal that does not read
// (the last picture, the restore) before it lets the output go.
constexpr auto endingWait = std::chrono::milliseconds(1000);

}  // namespace

struct TtyTerminal::State {
  int fd = -1;
  termios original{};
  TtyOptions options;
  TerminalAbilities abilities;
  KeyDecoder decoder;
  Painter painter;  // what the terminal shows; a lost picture is presented again by the screen
  ScreenSize size;
  bool resizeUnreported = false;
  bool syncAnswerAwaited = false;
  Clock::time_point askedAt{};  // when the terminal was asked whether it can hold a picture
  bool inputClosed = false;
  bool mouseOn = false;
  bool restored = false;
  Clock::time_point incompleteSince{};
  Clock::time_point lastInput{};
  std::optional<Clock::time_point> loneEscTaken;  // when a lone Esc was last taken as the Esc key

  DrawingAbilities drawing;

  State(int ttyFd, TtyOptions opts, bool utf8, DrawingAbilities terminal)
      : fd(ttyFd), options(opts), painter(utf8, terminal), drawing(terminal) {}

  // The terminal's size, asked for at the start and after each resize; the
  // PC's when the terminal does not say.
  void resizeToTerminal() {
    winsize got{};
    bool known = ioctl(fd, TIOCGWINSZ, &got) == 0 && got.ws_row > 0 && got.ws_col > 0;
    size = known ? ScreenSize{got.ws_row, got.ws_col} : ScreenSize{};
    painter.resize(size.rows, size.cols);
  }

  // A resize is taken in where it is noticed first (a present, a read) and
  // reported by the next read.
  void takeResize() {
    if (!ttysignals::takeResize()) return;
    resizeToTerminal();
    resizeUnreported = true;
  }

  // Output that the terminal did not take whole is let go (a terminal that
  // is gone is told nothing more); the next picture is then drawn afresh.
  void send(std::string_view bytes) {
    if (!writeAll(fd, bytes, [this](int) { return waitForRoom(); }).ok()) painter.forget();
  }

  // Waits for the terminal to take more output, taking in the keys that
  // come meanwhile. Gives up when a signal came that ends the program: a
  // terminal that does not read must not keep the program from saving the
  // text. Once the program is ending otherwise, gives up after endingWait.
  bool waitForRoom() {
    if (ttysignals::ending()) return false;
    Deadline deadline;
    if (waitsEnded() || restored) deadline = Clock::now() + endingWait;
    for (;;) {
      short events = inputClosed ? POLLOUT : POLLOUT | POLLIN;
      pollfd fds[2] = {{fd, events, 0}, {ttysignals::wakeFd(), POLLIN, 0}};
      int ready = poll(fds, 2, msUntil(deadline));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      if (fds[1].revents & POLLIN) {
        ttysignals::drainWake();
        if (ttysignals::ending()) return false;
      }
      if (fds[0].revents & POLLIN) readInput();
      if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) return true;
    }
  }

  bool synchronized() const {
    return options.synchronizedOutput && decoder.synchronizedOutputReported().value_or(false);
  }

  void feed(std::string_view bytes) {
    auto heldFor = Clock::now() - incompleteSince;
    if (decoder.incomplete() && heldFor >= std::chrono::milliseconds(bareEscWaitMs) && decoder.escEndsBefore(bytes))
      takeHeldAsItStands();
    bool wasIncomplete = decoder.incomplete();
    lastInput = Clock::now();
    bool soonAfterLoneEsc = loneEscTaken && lastInput - *loneEscTaken <= std::chrono::milliseconds(lateKeyRestMs);
    loneEscTaken.reset();
    if (soonAfterLoneEsc)
      decoder.feedAfterLoneEsc(bytes);
    else
      decoder.feed(bytes);
    if (decoder.incomplete() && !wasIncomplete) incompleteSince = Clock::now();
    if (decoder.synchronizedOutputReported() || decoder.deviceAttributesReported()) syncAnswerAwaited = false;
  }

  // Milliseconds until the bytes held are taken as they stand (0: now): an
  // incomplete sequence after the Esc wait (a bare Esc), a paste whose end
  // marker has not come after the paste wait; -1 when nothing is held.
  int holdWaitLeftMs() const {
    if (decoder.pasting()) return msUntil(lastInput + std::chrono::milliseconds(unendedPasteWaitMs));
    if (decoder.incomplete()) return msUntil(incompleteSince + std::chrono::milliseconds(decoder.holdWaitMs()));
    return -1;
  }

  // An Esc is an Esc again once the terminal had time enough to answer; not
  // while an answer begun is held.
  void stopExpectingAnswersWhenLate() {
    if (decoder.expectingAnswers() && !decoder.incomplete() && Clock::now() - askedAt >= answersDueFor)
      decoder.expectAnswers(false);
  }

  void takeHeldAsItStands() {
    if (decoder.pasting())
      decoder.endPaste();
    else if (decoder.flushIncomplete())
      loneEscTaken = Clock::now();
  }

  // Waits at most `timeoutMs` (-1: without limit) for input or a signal and
  // takes what came; false on a time-out.
  bool waitAndRead(int timeoutMs) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {ttysignals::wakeFd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeoutMs);
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return false;
    if (fds[1].revents & POLLIN) ttysignals::drainWake();
    if (fds[0].revents) readInput();
    return true;
  }

  // True when bytes came.
  bool readInput() {
    char buffer[readChunk];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      return true;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) inputClosed = true;  // EOF or EIO: hung up
    return false;
  }

  // The Esc wait ran out while the keys read before the bytes held were
  // handled; the rest of the sequence may have come meanwhile. Takes in what
  // is there without waiting; true when bytes came, which get a wait of
  // their own if they still end in an incomplete sequence.
  bool takeInputCameMeanwhile() {
    if (inputClosed) return false;
    pollfd in{fd, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0 || !(in.revents & POLLIN) || !readInput()) return false;
    if (decoder.incomplete()) incompleteSince = Clock::now();
    return true;
  }

  // What is ready without waiting: a signal, a lost picture, a decoded key,
  // the end. The picture is lost on a resize and when the terminal is taken
  // back after a stop; the next present sends it whole.
  std::optional<KeyEvent> readyEvent() {
    if (auto signo = ttysignals::takeSignal()) return KeyEvent::signal(*signo);
    takeResize();
    if (std::exchange(resizeUnreported, false)) return KeyEvent::signal(SIGWINCH);
    if (ttysignals::takeContinued()) {
      // The size may have changed while the program was stopped.
      resizeToTerminal();
      return KeyEvent::signal(SIGCONT);
    }
    if (auto key = decoder.next()) return key;
    if (inputClosed) return KeyEvent::inputEnd();
    return std::nullopt;
  }
};

namespace {

// The program's modes, the screen cleared to the blank screen, and (for
// synchronized output) the question whether the terminal can hold a picture
// until it is complete. It is asked without waiting: the answers come with the
// keys whenever they come, and the device attributes answer tells that no
// mode answer is due.
std::string startSequence(TtyTerminal::State& state) {
  std::string setup = takeBackSequence();
  setup.append(state.painter.clear());
  if (state.syncAnswerAwaited) {
    setup.append(esc::querySynchronizedOutput);
    setup.append(esc::queryDeviceAttributes);
  }
  return setup;
}

}  // namespace

std::unique_ptr<TtyTerminal> TtyTerminal::open(TtyOptions options) {
  // Non-blocking: output waits where a signal or a key can end the wait.
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  termios original{};
  if (tcgetattr(fd, &original) != 0) {
    close(fd);
    return nullptr;
  }
  auto state = std::make_unique<State>(fd, options, utf8Locale(), terminfoDrawingAbilities());
  state->original = original;
  state->abilities = abilitiesOfThisTerminal();
  state->decoder.addTerminfoKeys();
  termios raw = rawMode(original);
  std::string giveBack = restoreSequence(state->abilities, state->drawing), takeBack = takeBackSequence(),
              mouseOn = mouseOnSequence();
  ttysignals::Handover handover{fd, original, raw, giveBack, takeBack, mouseOn, options.onCrash};
  if (tcsetattr(fd, TCSADRAIN, &raw) != 0 || !ttysignals::install(handover)) {
    tcsetattr(fd, TCSADRAIN, &original);
    close(fd);
    return nullptr;
  }
  state->resizeToTerminal();
  state->syncAnswerAwaited =
      options.synchronizedOutput && state->abilities.answersQueries && terminfo::numberCap("colors") >= 8;
  state->send(startSequence(*state));
  state->askedAt = Clock::now();
  state->decoder.expectAnswers(state->syncAnswerAwaited);
  return std::unique_ptr<TtyTerminal>(new TtyTerminal(std::move(state)));
}

TtyTerminal::TtyTerminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

TtyTerminal::~TtyTerminal() { restore(); }

void TtyTerminal::present(const CellGrid& cells, ScreenPos cursor, bool cursorVisible) {
  State& s = *state_;
  if (s.restored) return;
  s.takeResize();
  // Takes in an answer that has come meanwhile; the keys read with it wait
  // in the decoder. A terminal answers at once, so after a while the answer
  // is left to come with the keys: a terminal that never answers does not
  // cost every frame a look at its input.
  if (s.syncAnswerAwaited && !s.inputClosed && Clock::now() - s.askedAt < answerLookout) {
    pollfd in{s.fd, POLLIN, 0};
    if (poll(&in, 1, 0) > 0) s.readInput();
  }
  s.send(s.painter.paint(cells, cursor, cursorVisible, s.synchronized()));
}

std::optional<KeyEvent> TtyTerminal::readKey(int timeoutMs) {
  State& s = *state_;
  if (s.restored) return KeyEvent::inputEnd();
  const Deadline deadline = deadlineIn(timeoutMs);
  for (;;) {
    if (auto event = s.readyEvent()) return event;
    s.stopExpectingAnswersWhenLate();
    int holdLeft = s.holdWaitLeftMs();
    if (holdLeft == 0) {
      if (!s.takeInputCameMeanwhile()) s.takeHeldAsItStands();
      continue;
    }
    int left = msUntil(deadline);
    bool holdFirst = holdLeft > 0 && (left < 0 || holdLeft < left);
    if (!s.waitAndRead(holdFirst ? holdLeft : left) && !holdFirst) return std::nullopt;
  }
}

ScreenSize TtyTerminal::size() const { return state_->size; }

void TtyTerminal::forgetPicture() { state_->painter.forget(); }

void TtyTerminal::setMouseReporting(bool on) {
  State& s = *state_;
  if (s.restored || s.mouseOn == on || !s.abilities.reportsMouse) return;
  std::string out;
  if (on) {
    out = mouseOnSequence();
  } else {
    out.append(esc::mouseSgrOff);
    out.append(esc::mouseDragOff);
    out.append(esc::mouseButtonsOff);
  }
  s.send(out);
  s.mouseOn = on;
  ttysignals::noteMouseReporting(on);
}

std::vector<int> TtyTerminal::wakeDescriptors() const { return {state_->fd, ttysignals::wakeFd()}; }

void TtyTerminal::restore() {
  State& s = *state_;
  if (s.restored) return;
  s.restored = true;
  s.send(restoreSequence(s.abilities, s.drawing));
  // At once: output the terminal does not read must not hold the restore.
  tcsetattr(s.fd, TCSANOW, &s.original);
  ttysignals::uninstall();
  close(s.fd);
  s.fd = -1;
}

}  // namespace vorn
