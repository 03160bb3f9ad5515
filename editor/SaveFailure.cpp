#include "editor/SaveFailure.h"

#include <algorithm>
#include <vector>

#include "runtime/services/Services.h"

namespace vorn {

namespace {

constexpr int failureWindow = 6;
constexpr int windowLeft = 10;
constexpr int windowWidth = 60;
constexpr int interiorWidth = windowWidth - 2;
constexpr int editingRows = 24;  // the window stays off the status line

int rowsFor(const Text& line) {
  return std::max<int>(1, (static_cast<int>(line.size()) + interiorWidth - 1) / interiorWidth);
}

// A name longer than three rows is shown by its end (where the file's own
// name stands), so that the reason and the request always fit.
Text shownName(const Text& name) {
  constexpr std::size_t room = 3 * interiorWidth - 2 - 3;
  return name.size() <= room ? name : "..." + name.substr(name.size() - room);
}

}  // namespace

void reportSaveFailure(const Text& name, const std::string& reason) {
  pollKeyboard();
  // A blank row above and below the message, one between it and the request.
  std::vector<Text> lines = {"", "  Cannot save the text as", "  " + shownName(name)};
  // The reason in lines broken between words.
  for (const Text& line : breakAtBlanks(reason.empty() ? "The file could not be written." : reason,
                                        interiorWidth - 2))
    lines.push_back("  " + line);
  lines.insert(lines.end(), {"", "  Press any key to continue editing."});
  int rows = 1;
  for (const Text& line : lines) rows += rowsFor(line);
  int height = std::min(editingRows, rows + 2);
  int top = (editingRows - height) / 2;
  openWindow(failureWindow, 15, 15, "Save Error", top, windowLeft, height, windowWidth);
  // Each line at its own row, so that a line filling the width adds no empty row.
  int row = 0;
  for (const Text& line : lines) {
    if (row >= height - 2) break;
    gotoXY(row, 0);
    writeText(line);
    row += rowsFor(line);
  }
  // Any key continues; an extended key is taken whole.
  if (std::optional<char> key = readChar(); key && *key == 0) readChar();
  removeWindow();
}

}  // namespace vorn
