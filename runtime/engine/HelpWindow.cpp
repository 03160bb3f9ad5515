/*
 * Finds and reads a help text, cuts it into lines and shows them in a window until Esc is pressed.
 * The text from loadHelpFile goes through helpLines to showHelp, whose loop fits the first line
 * shown to the window's present height, draws, waits for one event and lets scrolled turn it into
 * the next first line. That line's index is the loop's only lasting state, and the redraw callback
 * reads it too.
 */
#include "runtime/engine/HelpWindow.h"

#include <algorithm>

#include "runtime/core/ScopeGuard.h"
#include "runtime/engine/DisplayColumns.h"
#include "runtime/engine/EngineWindows.h"
#include "runtime/engine/StatusLine.h"
#include "runtime/host/HostFile.h"
#include "runtime/screen/WindowRedraw.h"

namespace vorn {

namespace {

constexpr std::uint8_t helpAttribute = 7;
constexpr std::uint8_t helpFrameAttribute = 15;

// More than any help text needs; a bigger file is shown up to here.
constexpr std::size_t longestHelp = 1 << 20;

// Only a regular file is read (a pipe or a device could wait or never end).
std::optional<Text> readHelpFile(const std::string& path) {
  Result<std::string> text = host::readTextFileStart(path, longestHelp);
  if (!text.ok()) return std::nullopt;
  return std::move(*text);
}

// Rows past the last line are filled from an empty text, so nothing drawn there earlier stays.
void drawHelp(Screen& screen, const std::vector<Text>& lines, std::size_t top) {
  Rect in = screen.interior();
  for (int r = 0; r < in.height; ++r) {
    std::size_t index = top + static_cast<std::size_t>(r);
    const Text empty;
    const Text& line = index < lines.size() ? lines[index] : empty;
    screen.fillRow(in.toScreen({r, 0}), in.width, line, helpAttribute);
  }
}

// The new first line after a key; nothing when the key closes the help.
std::optional<std::size_t> scrolled(const KeyEvent& e, std::size_t top, std::size_t lastTop, std::size_t page) {
  using Kind = KeyEvent::Kind;
  if (e.kind == Kind::character && e.ch == escKey) return std::nullopt;
  long delta = 0;
  if (e.kind == Kind::mouse) delta = e.mouse == KeyEvent::Mouse::wheelUp ? -3 : e.mouse == KeyEvent::Mouse::wheelDown ? 3 : 0;
  if (e.kind == Kind::extended) {
    switch (e.scan) {
      case scan::up: delta = -1; break;
      case scan::down: delta = 1; break;
      case scan::pgUp: delta = -static_cast<long>(page); break;
      case scan::pgDn: delta = static_cast<long>(page); break;
      case scan::home: case scan::ctrlHome: case scan::ctrlPgUp: return 0;
      case scan::end: case scan::ctrlEnd: case scan::ctrlPgDn: return lastTop;
      default: break;
    }
  }
  long moved = static_cast<long>(top) + delta;
  return static_cast<std::size_t>(std::clamp(moved, 0L, static_cast<long>(lastTop)));
}

}  // namespace

std::optional<Text> loadHelpFile(const Text& name, const std::vector<std::string>& directories) {
  if (name.empty()) return std::nullopt;
  if (name.front() == '/') return readHelpFile(name);
  for (const std::string& dir : directories) {
    // An empty entry would turn the path into one from the root.
    if (dir.empty()) continue;
    if (auto text = readHelpFile(dir + "/" + name)) return text;
  }
  return std::nullopt;
}

std::vector<Text> helpLines(const Text& text) {
  std::vector<Text> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c == '\t') {
      DisplayColumn end(lines.back().size());
      // Earlier tabs are spaces by now, so the line's size serves as the column.
      lines.back().append(nextTabStop(end) - end, ' ');
    } else {
      lines.back() += c;
    }
  }
  // A closing line feed starts no line of its own: "a\n" gives one line, while an empty text keeps
  // its single empty one.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// The help grows with the screen, keeping its margins of the 25x80 one.
void showHelp(Screen& screen, Keyboard& keyboard, const std::vector<Text>& lines) {
  StatusLine status(screen);
  auto showKeys = [&status] {
    status.show(" Up/Down PgUp/PgDn Home/End  Scroll the help        Esc  Back to the text");
  };
  showKeys();
  screen.openWindow(helpWindowNumber, helpAttribute, helpFrameAttribute, "Help", WindowLayout{{1, 2, 22, 76}, true, true});
  screen.setCursorVisible(false);
  // Runs on every way out, an exception included. The redraw object is declared later, so it is
  // destroyed before the window is removed.
  ScopeGuard closeHelp([&screen] {
    screen.removeWindow();
    screen.setCursorVisible(true);
  });
  std::size_t top = 0;
  WindowRedraw redraw(screen, [&] {
    showKeys();
    drawHelp(screen, lines, top);
  });
  while (true) {
    auto page = static_cast<std::size_t>(screen.interior().height);
    // Worked out on each pass, as the height may have changed: 50 lines on 20 rows give 30, and 10
    // lines give 0 instead of wrapping below zero.
    std::size_t lastTop = lines.size() > page ? lines.size() - page : 0;
    top = std::min(top, lastTop);
    drawHelp(screen, lines, top);
    auto next = scrolled(keyboard.readEvent(), top, lastTop, page);
    if (!next) break;
    top = *next;
  }
}

}  // namespace vorn
