#include "runtime/terminal/MemoryTerminal.h"

#include "runtime/terminal/CellContent.h"

namespace vorn {

void MemoryTerminal::feed(std::string_view bytes) { decoder_.feed(bytes); }

void MemoryTerminal::feedSignal(int signo) { signals_.push_back(signo); }

void MemoryTerminal::present(const CellGrid& cells, ScreenPos cursor, bool cursorVisible) {
  shown_ = cells;
  cursor_ = cursor;
  cursorVisible_ = cursorVisible;
  ++presentCount;
}

// Fed input is all there is: a sequence left incomplete is taken as it
// stands at once (a trailing Esc is the Esc key), so is a paste without its
// end marker, and when nothing is left a read without a time limit reports
// the input closed.
std::optional<KeyEvent> MemoryTerminal::readKey(int timeoutMs) {
  if (!signals_.empty()) {
    KeyEvent signal;
    signal.kind = KeyEvent::Kind::signal;
    signal.signo = signals_.front();
    signals_.pop_front();
    return signal;
  }
  if (auto key = decoder_.next()) return key;
  if (decoder_.incomplete()) decoder_.flushIncomplete();
  decoder_.endPaste();
  if (auto key = decoder_.next()) return key;
  if (timeoutMs >= 0) return std::nullopt;
  KeyEvent closed;
  closed.kind = KeyEvent::Kind::inputClosed;
  return closed;
}

std::string MemoryTerminal::rowText(int row) const {
  std::string text;
  for (const Cell& cell : shown_[row])
    if (!cell.wideTail) appendCellUtf8(text, cell);
  return text;
}

std::string MemoryTerminal::screenText() const {
  std::string screen;
  for (int row = 0; row < screenRows; ++row) {
    std::string line = rowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 0) screen.push_back('\n');
    screen += line;
  }
  return screen;
}

}  // namespace vorn
