/*
 * Starts a program on a new pseudo-terminal and turns what it writes into a libvterm screen that
 * tests can query. No thread reads in the background: bytes move from the master side into the
 * output log and the screen only when a call pumps, so row, screen, cursor and output show the
 * state of the last pump. The waits share one loop that tests a condition, pumps and then checks
 * for the program's end. Once the end is collected, the stored status keeps the process id from
 * being waited for or signalled again. The parent holds the slave side open throughout, which lets
 * the modes be compared after the end.
 */
#include "tests/e2e/harness/PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vorn::test::e2e {

namespace {

using Clock = std::chrono::steady_clock;
// Bounds how late a wait notices the program's end: with the slave side held open here, that end
// does not wake the poll.
constexpr int pollSliceMs = 20;

// Each branch puts the high bits in the lead byte and six bits in each byte after it. U+2190 takes
// the third branch and becomes E2 86 90.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The environment of the child: ours, then the options' changes.
std::vector<std::string> childEnvironment(const LaunchOptions& options) {
  // Entries named here or in unsetEnv are first dropped from the inherited environment, then the
  // changes are appended, so a changed variable does not also keep its inherited value.
  std::vector<std::pair<std::string, std::string>> changes = {
      {"TERM", options.term}, {"LANG", options.locale}, {"LC_ALL", options.locale}};
  changes.insert(changes.end(), options.env.begin(), options.env.end());
  auto replaced = [&](std::string_view entry) {
    std::string_view name = entry.substr(0, entry.find('='));
    for (const auto& [key, value] : changes)
      if (key == name) return true;
    for (const auto& key : options.unsetEnv)
      if (key == name) return true;
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!replaced(*e)) env.emplace_back(*e);
  // unsetEnv wins over the changes: a name in both, even LANG or TERM, is absent from the child.
  for (const auto& [key, value] : changes) {
    bool unset = false;
    for (const auto& u : options.unsetEnv) unset = unset || u == key;
    if (!unset) env.push_back(key + "=" + value);
  }
  return env;
}

// The pointers borrow from `strings`, which must stay alive and unchanged until the exec. The
// closing null is the end mark execve needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

Colour colourOf(const VTermColor& c, bool foreground) {
  Colour colour;
  // Tested first because libvterm keeps the default mark as a flag beside the indexed or RGB type;
  // a default colour would otherwise be reported as one of those.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return colour;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    colour.kind = Colour::Kind::indexed;
    colour.index = c.indexed.idx;
  } else {
    colour.kind = Colour::Kind::rgb;
    colour.red = c.rgb.red;
    colour.green = c.rgb.green;
    colour.blue = c.rgb.blue;
  }
  return colour;
}

std::string describeModes(const termios& t) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "iflag=%#o oflag=%#o cflag=%#o lflag=%#o vmin=%d vtime=%d",
                t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag, t.c_cc[VMIN], t.c_cc[VTIME]);
  return buffer;
}

}  // namespace

struct PtySession::Impl {
  pid_t pid = -1;
  int master = -1;
  int slave = -1;  // kept open so that the modes can be read after the end
  VTerm* vt = nullptr;
  VTermScreen* vs = nullptr;
  int rows = 25;
  int cols = 80;
  bool answerQueries = false;
  bool cursorVisible = true;
  std::string output;
  termios before{};
  // Empty until reap() has collected the end of the program, even if it ended earlier.
  std::optional<ExitStatus> status;

  static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Impl*>(user)->cursorVisible = value->boolean;
    return 1;
  }
  // libvterm calls this with its replies to terminal queries. Written to the master, they reach
  // the program as if typed; without answerQueries they are dropped.
  static void answer(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (self->answerQueries && self->master >= 0)
      if (::write(self->master, bytes, length) < 0) return;
  }

  // Reads what is there, waiting at most `timeoutMs` for the first byte.
  void pump(int timeoutMs) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return;
    char buffer[65536];
    for (;;) {
      // The master is non-blocking, so the loop drains what is there and leaves when read fails
      // with nothing more to give.
      ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) return;
      output.append(buffer, static_cast<size_t>(n));
      vterm_input_write(vt, buffer, static_cast<size_t>(n));
    }
  }

  bool reap() {
    if (status) return true;
    int raw = 0;
    if (::waitpid(pid, &raw, WNOHANG) != pid) return false;
    ExitStatus s;
    s.exited = WIFEXITED(raw);
    s.code = s.exited ? WEXITSTATUS(raw) : 0;
    s.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    status = s;
    // Takes in the last output, written between the previous pump and the end, so that conditions
    // tested after this see the final screen.
    pump(0);
    return true;
  }

  std::string row(int r) const {
    std::string text;
    for (int c = 0; c < cols; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(vs, VTermPos{r, c}, &cell);
      // A cell never written to has no character; it counts as a blank to keep later text in its
      // column.
      if (cell.chars[0] == 0) {
        text += ' ';
        continue;
      }
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) appendUtf8(text, cell.chars[i]);
      // A wide character also covers the next cell, which has no text of its own. With width 2 at
      // column 4, the loop goes on at column 6.
      if (cell.width > 1) c += cell.width - 1;
    }
    return trimRight(text);
  }

  std::string screen() const {
    std::string all;
    for (int r = 0; r < rows; ++r) all += row(r) + "\n";
    // Cuts empty last rows but keeps one line feed: "A\n\n\n" becomes "A\n", and a blank screen
    // becomes "\n".
    while (all.size() >= 2 && all[all.size() - 1] == '\n' && all[all.size() - 2] == '\n')
      all.pop_back();
    return all;
  }

  // Pumps until `done` holds, the program has ended and said all, or the
  // time runs out.
  template <typename Condition>
  bool waitUntil(Milliseconds timeout, Condition done) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
      // The condition comes before the status check, so text that arrived with the program's end
      // still counts. Even a zero timeout tests it once.
      if (done()) return true;
      if (status || Clock::now() >= deadline) return false;
      pump(pollSliceMs);
      reap();
    }
  }

  testing::AssertionResult failure(std::string_view what) const {
    return testing::AssertionFailure() << what << "\n--- screen ---\n" << screen() << "--------------";
  }
};

std::string programPath(std::string_view name) { return std::string(VORN_BUILD_DIR) + "/" + std::string(name); }

PtySession::PtySession(const LaunchOptions& options) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.rows = options.rows;
  s.cols = options.cols;
  s.answerQueries = options.answerQueries;
  // The size is given when the terminal is opened, so the program finds it right from its first
  // look.
  winsize size{static_cast<unsigned short>(options.rows), static_cast<unsigned short>(options.cols), 0, 0};
  if (::openpty(&s.master, &s.slave, nullptr, nullptr, &size) != 0)
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  ::tcgetattr(s.slave, &s.before);
  ::fcntl(s.master, F_SETFD, FD_CLOEXEC);
  ::fcntl(s.master, F_SETFL, ::fcntl(s.master, F_GETFL) | O_NONBLOCK);

  std::vector<std::string> argv{options.program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env = childEnvironment(options);
  // The arrays are built before the fork, leaving the child little to do but set itself up and
  // exec.
  std::vector<char*> argp = pointers(argv);
  std::vector<char*> envp = pointers(env);

  // Closed by the exec: once it reads as ended, the child has its controlling
  // terminal (so Ctrl-C typed at once reaches it) or has said why it failed.
  int started[2];
  if (::pipe2(started, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  s.pid = ::fork();
  if (s.pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (s.pid == 0) {
    ::close(s.master);
    ::close(started[0]);
    int slave = ::dup(s.slave);  // login_tty closes the one it is given
    // Starts a new session with the slave as controlling terminal and as standard input, output
    // and error.
    if (::login_tty(slave) != 0) ::_exit(126);
    // Blocked and ignored signals survive an exec. Both are reset so that the program does not
    // inherit the test runner's settings.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD}) ::signal(sig, SIG_DFL);
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);
    ::execve(argp[0], argp.data(), envp.data());
    int error = errno;
    if (::write(started[1], &error, sizeof error) < 0) ::_exit(127);
    ::_exit(127);
  }
  ::close(started[1]);
  // A successful exec closes the pipe and the read gives 0; a failed one sends its errno. The
  // parent's own write end has to be closed before this, or the read would never see the end.
  int execError = 0;
  ssize_t got;
  while ((got = ::read(started[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  ::close(started[0]);
  if (got > 0) throw std::runtime_error("cannot start " + options.program + ": " + std::strerror(execError));

  // Output written before this point waits in the terminal, as the master is first read by a later
  // pump.
  s.vt = vterm_new(options.rows, options.cols);
  vterm_set_utf8(s.vt, 1);
  vterm_output_set_callback(s.vt, &Impl::answer, &s);
  s.vs = vterm_obtain_screen(s.vt);
  // Static because libvterm keeps the pointer to the table instead of copying it.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &Impl::setTermProp;
    return c;
  }();
  vterm_screen_set_callbacks(s.vs, &callbacks, &s);
  vterm_screen_reset(s.vs, 1);
}

PtySession::~PtySession() {
  Impl& s = *impl_;
  // reap() may pump into the screen, so libvterm is freed last. A program still running is killed
  // and waited for, leaving no zombie.
  if (!s.reap()) {
    ::kill(s.pid, SIGKILL);
    int raw = 0;
    ::waitpid(s.pid, &raw, 0);
  }
  ::close(s.master);
  ::close(s.slave);
  vterm_free(s.vt);
}

void PtySession::type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(impl_->master, bytes.data(), bytes.size());
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    // A full input queue gives EAGAIN. Pumping then frees a program that is itself stuck writing,
    // where plain retrying could leave both sides waiting.
    if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
    else impl_->pump(pollSliceMs);  // let the program read before typing on
  }
}

testing::AssertionResult PtySession::typeEsc(Milliseconds timeout) {
  impl_->pump(0);  // what came before the Esc is no answer to it
  std::size_t before = impl_->output.size();
  type("\x1b");
  // The program's end counts as an answer too; reap() stands inside the condition because
  // waitUntil gives up once the status is set.
  if (impl_->waitUntil(timeout, [&] { return impl_->output.size() > before || impl_->reap(); }))
    return testing::AssertionSuccess();
  return impl_->failure("no answer to Esc");
}

testing::AssertionResult PtySession::waitForText(std::string_view text, Milliseconds timeout) {
  if (impl_->waitUntil(timeout, [&] { return impl_->screen().find(text) != std::string::npos; }))
    return testing::AssertionSuccess();
  return impl_->failure("not on the screen: \"" + std::string(text) + "\"");
}

testing::AssertionResult PtySession::waitForRow(int row, std::string_view text, Milliseconds timeout) {
  // row() strips trailing blanks, so the wanted text must lose them as well to compare equal.
  std::string wanted = trimRight(std::string(text));
  if (impl_->waitUntil(timeout, [&] { return impl_->row(row) == wanted; }))
    return testing::AssertionSuccess();
  return impl_->failure("row " + std::to_string(row) + " is not \"" + wanted + "\" but \"" +
                        impl_->row(row) + "\"");
}

testing::AssertionResult PtySession::waitForExit(Milliseconds timeout) {
  if (impl_->waitUntil(timeout, [&] { return impl_->reap(); })) return testing::AssertionSuccess();
  return impl_->failure("the program did not end");
}

void PtySession::pump() { impl_->pump(0); }

void PtySession::resize(int rows, int cols) {
  Impl& s = *impl_;
  s.pump(0);  // what was written for the old size lands on it
  s.rows = rows;
  s.cols = cols;
  // The screen is resized before the program is told, so its redrawing meets the new size.
  vterm_set_size(s.vt, rows, cols);
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
  ::ioctl(s.master, TIOCSWINSZ, &size);
}
std::string PtySession::row(int row) const { return impl_->row(row); }
std::string PtySession::screen() const { return impl_->screen(); }
bool PtySession::cursorVisible() const { return impl_->cursorVisible; }
const std::string& PtySession::output() const { return impl_->output; }

std::pair<int, int> PtySession::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
  return {pos.row, pos.col};
}

CellColours PtySession::colours(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(impl_->vs, VTermPos{row, col}, &cell);
  // Colours are given as set: reverse is reported beside them, not applied by swapping the two.
  return {colourOf(cell.fg, true), colourOf(cell.bg, false), cell.attrs.bold != 0, cell.attrs.reverse != 0};
}

bool PtySession::running() {
  impl_->pump(0);
  return !impl_->reap();
}

std::optional<ExitStatus> PtySession::exitStatus() const { return impl_->status; }

void PtySession::kill(int signo) {
  // After the end has been collected the system may give the id to another process, so nothing is
  // sent.
  if (!impl_->status) ::kill(impl_->pid, signo);
}

pid_t PtySession::pid() const { return impl_->pid; }

const termios& PtySession::modesBefore() const { return impl_->before; }

termios PtySession::currentModes() const {
  termios now{};
  ::tcgetattr(impl_->slave, &now);
  return now;
}

testing::AssertionResult PtySession::modesRestored() const {
  const termios& a = impl_->before;
  termios b = currentModes();
  // Compares the four flag words and all control characters; line speeds are left out.
  bool same = a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
              a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
  if (same) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "terminal modes not restored\n before: " << describeModes(a)
                                     << "\n after:  " << describeModes(b);
}

}  // namespace vorn::test::e2e
