#include "runtime/keyboard/Keyboard.h"

#include <csignal>

#include "runtime/core/CodePage437.h"
#include "runtime/core/Deadline.h"
#include "runtime/core/ProgramStop.h"

namespace vorn {

namespace {

constexpr std::uint8_t ctrlC = 3;
constexpr std::uint8_t ctrlP = 16;
constexpr std::uint8_t ctrlS = 19;
constexpr std::uint8_t ctrlZ = 26;
constexpr std::uint8_t tab = 9;

// Asking the terminal is a system call; a tight loop would spend a tenth of
// its time on it, and keys need no answer faster than this.
constexpr auto terminalPollInterval = std::chrono::milliseconds(5);
constexpr auto presentInterval = std::chrono::milliseconds(30);

bool isCharacter(const KeyEvent& e, std::uint8_t ch) {
  return e.kind == KeyEvent::Kind::character && e.ch == ch;
}

// A resize, or the terminal taken back after a stop (see Terminal::readKey).
bool pictureLost(const KeyEvent& e) {
  return e.kind == KeyEvent::Kind::signal && (e.signo == SIGWINCH || e.signo == SIGCONT);
}

// While the terminal is too small for the screen only these keys are
// taken, so that the user can still leave: Esc, F10, the break.
bool takenOnTooSmallScreen(const KeyEvent& e) {
  switch (e.kind) {
    case KeyEvent::Kind::character: return e.ch == escKey || e.ch == ctrlC;
    case KeyEvent::Kind::extended: return e.scan == scan::f10;
    case KeyEvent::Kind::signal: case KeyEvent::Kind::inputClosed: return true;
    default: return false;
  }
}

// Signals and the end of input stop the program; SIGINT is the break key
// unless `sigintIgnored`. True when `e` was SIGINT and ignored.
bool stopOnSystemEvent(const KeyEvent& e, bool sigintIgnored) {
  if (e.kind == KeyEvent::Kind::inputClosed) throw ProgramStop{ProgramStop::Reason::inputClosed};
  if (e.kind != KeyEvent::Kind::signal) return false;
  if (e.signo == SIGINT) {
    if (sigintIgnored) return true;
    throw ProgramStop{ProgramStop::Reason::breakKey};
  }
  throw ProgramStop{ProgramStop::Reason::signal, e.signo};
}

}  // namespace

Keyboard::Keyboard(Terminal& terminal, Screen& screen) : terminal_(terminal), screen_(screen) {}

std::optional<char> Keyboard::readChar() {
  if (pendingScan_) {
    char scan = static_cast<char>(*pendingScan_);
    pendingScan_.reset();
    return scan;
  }
  while (true) {
    if (std::optional<char> c = takePasted()) return c;
    KeyEvent e = nextKey();
    if (e.kind == KeyEvent::Kind::character) return characterKey(e.ch);
    if (e.kind == KeyEvent::Kind::extended) {
      pendingScan_ = e.scan;
      return 0;
    }
    if (e.kind == KeyEvent::Kind::paste) startPaste(e.utf8);
    // Unmappable characters are no keys here.
  }
}

KeyEvent Keyboard::readKey() {
  pendingScan_.reset();
  if (std::optional<char> c = takePasted()) return KeyEvent::character(static_cast<std::uint8_t>(*c));
  return nextKey();
}

KeyEvent Keyboard::nextKey() {
  while (true) {
    std::optional<KeyEvent> e = nextEvent(-1, Source::typeAheadFirst);
    if (!e) continue;
    stopOnSystemEvent(*e, false);
    if (handleControlKey(*e)) continue;
    // The rest of a key whose Esc was taken alone must not answer the
    // question that Esc brought up.
    if (e->afterLoneEsc) continue;
    if (e->kind != KeyEvent::Kind::mouse) return std::move(*e);
  }
}

std::optional<char> Keyboard::characterKey(std::uint8_t ch) {
  if (ch == ctrlZ) return std::nullopt;
  // Not to be taken for the first code of an extended key.
  if (ch == 0) pendingScan_ = scan::ctrlAt;
  return static_cast<char>(ch);
}

// A paste is typed in byte by byte, in the code page; its line ends and other
// control bytes would act as keys, so only tabs of them stay.
void Keyboard::startPaste(std::string_view utf8) {
  pasted_.clear();
  pastedAt_ = 0;
  std::size_t omitted = 0;
  for (char c : cp437::fromUtf8Pasted(utf8, omitted))
    if (static_cast<std::uint8_t>(c) >= ' ' || c == tab) pasted_ += c;
}

std::optional<KeyEvent> Keyboard::readEvent(int timeoutMs) {
  // The second code of a key whose zero a readChar caller took belongs to
  // that caller; kept, it would answer the next readChar unseen.
  pendingScan_.reset();
  // What readChar left of a paste comes first.
  if (std::optional<char> c = takePasted()) return KeyEvent::character(static_cast<std::uint8_t>(*c));
  while (true) {
    std::optional<KeyEvent> e = nextEvent(timeoutMs, Source::typeAheadFirst);
    // Ctrl-C belongs to the editor here, so its signal must not throw the text away.
    if (!e || !stopOnSystemEvent(*e, true)) return e;
  }
}

KeyEvent Keyboard::readEvent() {
  while (true)
    if (std::optional<KeyEvent> e = readEvent(-1)) return std::move(*e);
}

void Keyboard::pollWhenDue() {
  if (std::chrono::steady_clock::now() - lastPoll_ >= terminalPollInterval) pollNow();
}

void Keyboard::pollNow() {
  lastPoll_ = std::chrono::steady_clock::now();
  while (std::optional<KeyEvent> e = nextEvent(0, Source::look)) {
    stopOnSystemEvent(*e, false);
    if (!handleControlKey(*e)) keep(*e);
  }
}

std::optional<char> Keyboard::takePasted() {
  if (pastedAt_ >= pasted_.size()) return std::nullopt;
  return pasted_[pastedAt_++];
}

// The one point where the picture goes out: before a key is taken, so that
// what was drawn is shown before the keyboard waits; for a look, which does
// not wait, once no key is left, at most every presentInterval (a long job
// shows what it wrote). A picture the terminal lost (a resize, a stop) goes
// out again whole, and the wait goes on for the time left. The screen
// follows a resize where a key is asked for (not in a look or a pause, in
// the middle of some other work): there whoever draws is ready to draw again.
std::optional<KeyEvent> Keyboard::nextEvent(int timeoutMs, Source source) {
  using Clock = std::chrono::steady_clock;
  const Deadline deadline = deadlineIn(timeoutMs);
  bool show = source != Source::look;
  while (true) {
    if (source == Source::typeAheadFirst) screen_.followTerminal();
    if (show) {
      screen_.present();
      lastPresent_ = Clock::now();
    }
    if (source == Source::typeAheadFirst && !typeAhead_.empty()) {
      KeyEvent e = std::move(typeAhead_.front());
      typeAhead_.pop_front();
      return e;
    }
    std::optional<KeyEvent> e = terminal_.readKey(timeoutMs);
    if (e && (pictureLost(*e) || (screen_.tooSmall() && !takenOnTooSmallScreen(*e)))) {
      if (pictureLost(*e)) screen_.forgetPresented();
      show = true;
      timeoutMs = msUntil(deadline);
      continue;
    }
    if (e || show || Clock::now() - lastPresent_ < presentInterval) return e;
    show = true;  // a look that found no key: the picture, then one more look
  }
}

bool Keyboard::handleControlKey(const KeyEvent& e) {
  if (isCharacter(e, ctrlC)) throw ProgramStop{ProgramStop::Reason::breakKey};
  if (isCharacter(e, ctrlP)) {
    printerEcho_ = !printerEcho_;
    return true;
  }
  if (isCharacter(e, ctrlS)) {
    pause();
    return true;
  }
  return false;
}

// Waits for the next key and consumes it; the break and the system still stop.
void Keyboard::pause() {
  while (true) {
    std::optional<KeyEvent> e = nextEvent(-1, Source::typed);
    if (!e) continue;
    stopOnSystemEvent(*e, false);
    if (isCharacter(*e, ctrlC)) throw ProgramStop{ProgramStop::Reason::breakKey};
    if (e->kind == KeyEvent::Kind::character || e->kind == KeyEvent::Kind::extended ||
        e->kind == KeyEvent::Kind::paste)
      return;
  }
}

void Keyboard::keep(const KeyEvent& e) {
  if (typeAhead_.size() < typeAheadKeys) typeAhead_.push_back(e);
}

}  // namespace vorn
