#pragma once
// Runs a program in a pseudo-terminal (80x25 unless told) and reads what it
// shows through libvterm, for end-to-end tests.
//
//   vorn::test::TempDir dir;
//   dir.write("a.lst", " hello\n");
//   vorn::test::e2e::PtySession s({.program = vorn::test::e2e::programPath("vornprint"),
//                                  .args = {"a.lst"},
//                                  .env = {{"VORN_PRINTER", dir.path("out.prn")}},
//                                  .workingDirectory = dir.path()});
//   EXPECT_TRUE(s.waitForRow(1, "Printing A.LST . . ."));
//   EXPECT_TRUE(s.waitForExit());  s.exitStatus() tells how it ended
//   EXPECT_TRUE(s.modesRestored());
//
// Keys are typed as the bytes a terminal sends (see tests/support/Keys.h).
// Every wait polls the program's output until its condition holds or the
// time-out runs out, and on failure says what the screen showed. Terminal queries the program
// sends are not answered unless `answerQueries` is set.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::test::e2e {

using Milliseconds = std::chrono::milliseconds;
inline constexpr Milliseconds defaultTimeout{10000};

// A program built in this build tree (VORN_BUILD_DIR).
std::string programPath(std::string_view name);

struct LaunchOptions {
  std::string program;                                      // path of the program file
  std::vector<std::string> args;                            // after the program name
  std::vector<std::pair<std::string, std::string>> env;     // added or replaced
  std::vector<std::string> unsetEnv;                        // removed
  std::string workingDirectory;                             // empty: this process's
  std::string term = "xterm-256color";
  std::string locale = "C.UTF-8";                           // LANG and LC_ALL
  int rows = 25;
  int cols = 80;
  bool answerQueries = false;
};

struct ExitStatus {
  bool exited = false;  // ended normally, with `code`
  int code = 0;
  int signal = 0;       // killed by this signal (when !exited)
};

struct Colour {
  enum class Kind { standard, indexed, rgb } kind = Kind::standard;  // standard: the default colour
  int index = 0;
  int red = 0, green = 0, blue = 0;
  bool operator==(const Colour&) const = default;
};

struct CellColours {
  Colour foreground;
  Colour background;
  bool bold = false;
  bool reverse = false;
};

class PtySession {
 public:
  // Starts the program; throws std::runtime_error when it cannot.
  explicit PtySession(const LaunchOptions& options);
  ~PtySession();  // kills the program if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends bytes as typed keys.
  void type(std::string_view bytes);
  // Esc alone: sends it, then waits for the program's answer (anything it
  // writes after it, or its end), so that the next key cannot come in the
  // same read and make Esc and that key one Alt key.
  testing::AssertionResult typeEsc(Milliseconds timeout = defaultTimeout);

  testing::AssertionResult waitForText(std::string_view text, Milliseconds timeout = defaultTimeout);
  // Row `row` equals `text`, trailing blanks ignored.
  testing::AssertionResult waitForRow(int row, std::string_view text,
                                      Milliseconds timeout = defaultTimeout);
  testing::AssertionResult waitForExit(Milliseconds timeout = defaultTimeout);

  // Takes in what the program has written so far, without waiting.
  void pump();
  // The terminal takes a new size, as when its window is resized: the
  // program is told by SIGWINCH.
  void resize(int rows, int cols);

  // Row as UTF-8 text, trailing blanks removed.
  std::string row(int row) const;
  // All rows joined by line feeds, trailing blanks and empty last rows removed.
  std::string screen() const;
  std::pair<int, int> cursor() const;  // row, column
  bool cursorVisible() const;
  CellColours colours(int row, int col) const;
  // Every byte the program wrote to the terminal.
  const std::string& output() const;

  bool running();
  std::optional<ExitStatus> exitStatus() const;
  void kill(int signo);
  pid_t pid() const;  // of the program started

  // The terminal modes (termios) are as they were before the program started.
  testing::AssertionResult modesRestored() const;
  const termios& modesBefore() const;
  termios currentModes() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorn::test::e2e
