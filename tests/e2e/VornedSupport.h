#pragma once
// Starting the editor program in a test directory, answering its windows, and
// reading screen cells by column (a row of the harness is UTF-8, frame glyphs
// included).
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/Keys.h"
#include "tests/e2e/harness/PtySession.h"
#include "tests/support/TempDir.h"

namespace vorn::test::e2e {

struct EditorStart {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env = {};
  std::string program = "vorned-nowait";
  std::vector<std::string> wrapper = {};  // e.g. prlimit or setpriv with its options
};

inline LaunchOptions editorOptions(const TempDir& dir, const EditorStart& start) {
  LaunchOptions options;
  options.workingDirectory = dir.path();
  options.env = start.env;
  // A printer of the test's environment must not get the test's output.
  bool printerGiven = false;
  for (const auto& variable : start.env) printerGiven = printerGiven || variable.first == "VORN_PRINTER";
  if (!printerGiven) options.unsetEnv = {"VORN_PRINTER"};
  std::vector<std::string> command = start.wrapper;
  command.push_back(programPath(start.program));
  command.insert(command.end(), start.args.begin(), start.args.end());
  options.program = command.front();
  options.args.assign(command.begin() + 1, command.end());
  return options;
}

// The code points of a row, one per cell.
inline std::u32string cellsOf(const std::string& utf8) {
  std::u32string cells;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char lead = utf8[i];
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    cells.push_back(c);
    i += extra + 1;
  }
  return cells;
}

inline char32_t cellAt(const PtySession& s, int row, int col) {
  std::u32string cells = cellsOf(s.row(row));
  return col < static_cast<int>(cells.size()) ? cells[col] : U' ';
}

// `width` cells of a row from `col` on, as ASCII (other glyphs as '?').
inline std::string cellsFrom(const PtySession& s, int row, int col, int width) {
  std::u32string cells = cellsOf(s.row(row));
  cells.resize(std::max<std::size_t>(cells.size(), col + width), U' ');
  std::string text;
  for (int i = col; i < col + width; ++i) text += cells[i] < 0x80 ? char(cells[i]) : '?';
  return text;
}

// Waits until `text` is no longer on the screen (a window went away).
inline testing::AssertionResult waitUntilGone(PtySession& s, std::string_view text,
                                              Milliseconds timeout = defaultTimeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    s.pump();
    if (s.screen().find(text) == std::string::npos) return testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() > deadline)
      return testing::AssertionFailure() << "still on the screen: " << text << "\n" << s.screen();
    std::this_thread::sleep_for(Milliseconds(10));
  }
}

// Types `typed` once `shown` is on the screen (a window is up).
inline testing::AssertionResult typeWhenShown(PtySession& s, std::string_view shown, std::string_view typed,
                                              Milliseconds timeout = defaultTimeout) {
  if (testing::AssertionResult up = s.waitForText(shown, timeout); !up) return up;
  s.type(typed);
  return testing::AssertionSuccess();
}

// F10, then `typed` at the Save Option window's prompt.
inline testing::AssertionResult saveWith(PtySession& s, std::string_view typed,
                                         Milliseconds timeout = defaultTimeout) {
  s.type(keys::f10);
  return typeWhenShown(s, "Save Option", typed, timeout);
}

// F10 and Enter, saving under the name the text came from; then the end,
// and `file` holding `expected`.
inline testing::AssertionResult savedAs(PtySession& s, const TempDir& dir, std::string_view file,
                                        const std::string& expected) {
  if (auto r = saveWith(s, keys::enter); !r) return r;
  if (auto r = s.waitForExit(); !r) return r;
  std::string content = dir.read(file);
  if (content == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "saved: " << testing::PrintToString(content);
}

// Esc, then "q" at the warning: the editor ends without saving.
inline testing::AssertionResult quitWithoutSaving(PtySession& s) {
  s.typeEsc();
  return typeWhenShown(s, "WARNING", "q");
}

// Every row of the screen is blank.
inline testing::AssertionResult screenBlank(const PtySession& s) {
  for (int r = 0; r < 25; ++r) {
    if (!s.row(r).empty()) return testing::AssertionFailure() << "row " << r << ": " << s.row(r);
  }
  return testing::AssertionSuccess();
}

// The corners of a single-line frame.
inline bool framed(const PtySession& s, int top, int left, int height, int width) {
  int bottom = top + height - 1, right = left + width - 1;
  return cellAt(s, top, left) == U'┌' && cellAt(s, top, right) == U'┐' &&
         cellAt(s, bottom, left) == U'└' && cellAt(s, bottom, right) == U'┘';
}

}  // namespace vorn::test::e2e
