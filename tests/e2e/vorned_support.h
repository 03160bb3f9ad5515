#pragma once
// Starting the editor program in a test directory and reading screen cells
// by column (a row of the harness is UTF-8, frame glyphs included).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/harness/Keys.h"
#include "tests/e2e/harness/PtySession.h"
#include "tests/e2e/harness/TempDir.h"

namespace vorn::e2e {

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
  options.unsetEnv = {"VORN_PRINTER"};
  std::vector<std::string> command = start.wrapper;
  command.push_back(programPath(start.program));
  command.insert(command.end(), start.args.begin(), start.args.end());
  options.program = command.front();
  options.args.assign(command.begin() + 1, command.end());
  for (const auto& [name, value] : start.env) {
    if (name == "VORN_PRINTER") options.unsetEnv.clear();
  }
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

// The cells of a row from `col` on, as ASCII (other glyphs as '?').
inline std::string rowFrom(const PtySession& s, int row, int col) {
  std::u32string cells = cellsOf(s.row(row));
  std::string text;
  for (std::size_t i = col; i < cells.size(); ++i) text += cells[i] < 0x80 ? char(cells[i]) : '?';
  return text;
}

// The corners of a single-line frame.
inline bool framed(const PtySession& s, int top, int left, int height, int width) {
  int bottom = top + height - 1, right = left + width - 1;
  return cellAt(s, top, left) == U'┌' && cellAt(s, top, right) == U'┐' &&
         cellAt(s, bottom, left) == U'└' && cellAt(s, bottom, right) == U'┘';
}

}  // namespace vorn::e2e
