#include "runtime/terminal/MemoryTerminal.h"

#include <csignal>

#include "runtime/terminal/CellContent.h"

namespace vorn {

void MemoryTerminal::feed(std::string_view bytes) {
  if (later_.empty())
    decoder_.feed(bytes);
  else
    later_.push_back(Later{std::string(bytes), std::nullopt});
}

void MemoryTerminal::feedSignal(int signo) { signals_.push_back(signo); }

void MemoryTerminal::resize(ScreenSize size) { later_.push_back(Later{{}, size}); }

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
    int signo = signals_.front();
    signals_.pop_front();
    return KeyEvent::signal(signo);
  }
  if (auto key = nextFedKey()) return key;
  if (timeoutMs >= 0) return std::nullopt;
  return KeyEvent::inputEnd();
}

// The keys fed before the next resize, then the resize.
std::optional<KeyEvent> MemoryTerminal::nextFedKey() {
  while (true) {
    if (auto key = decoder_.next()) return key;
    if (decoder_.incomplete()) decoder_.flushIncomplete();
    decoder_.endPaste();
    if (auto key = decoder_.next()) return key;
    if (later_.empty()) return std::nullopt;
    Later next = std::move(later_.front());
    later_.pop_front();
    if (next.size) {
      size_ = *next.size;
      return KeyEvent::signal(SIGWINCH);
    }
    decoder_.feed(next.bytes);
  }
}

std::string MemoryTerminal::rowText(int row) const {
  std::string text;
  for (const Cell& cell : shown_[row])
    if (!cell.wideTail) appendCellUtf8(text, cell);
  return text;
}

std::string MemoryTerminal::screenText() const {
  std::string screen;
  for (int row = 0; row < shown_.rows(); ++row) {
    std::string line = rowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 0) screen.push_back('\n');
    screen += line;
  }
  return screen;
}

}  // namespace vorn
