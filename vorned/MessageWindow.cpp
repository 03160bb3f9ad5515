#include "vorned/MessageWindow.h"

#include <algorithm>

#include "runtime/services/Services.h"

namespace vorn {

namespace {

constexpr int messageWindow = 6;
constexpr int windowLeft = 10;
constexpr int interiorWidth = messageLineWidth;
constexpr int windowWidth = interiorWidth + 2;

int rowsFor(const Text& line) {
  return std::max<int>(1, (static_cast<int>(nameColumns(line)) + interiorWidth - 1) / interiorWidth);
}

}  // namespace

Text shownName(const Text& name) {
  constexpr std::size_t room = 3 * interiorWidth - 2 - 3;
  return nameColumns(name) <= room ? name : "..." + nameEnd(name, room);
}

std::optional<char> showMessageWindow(const Text& header, const std::vector<Text>& lines) {
  pollKeyboard();
  int rows = 1;  // a blank row below the lines
  for (const Text& line : lines) rows += rowsFor(line);
  int height = std::min(pcStatusRow, rows + 2);
  int top = (pcStatusRow - height) / 2;
  openWindow(messageWindow, 15, 15, header, top, windowLeft, height, windowWidth);
  // Each line at its own row, so that a line filling the width adds no empty row.
  int row = 0;
  for (const Text& line : lines) {
    if (row >= height - 2) break;
    gotoXY(row, 0);
    writeName(line);
    row += rowsFor(line);
  }
  std::optional<char> key = readChar();
  if (key && *key == 0) readChar();
  removeWindow();
  return key;
}

}  // namespace vorn
