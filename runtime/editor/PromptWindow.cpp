/*
 * Asks one question in a small window and hands back the answer, or nothing on Esc. promptWindow
 * draws the prompt, reads an event and passes it to handleKey until that reports an end, so a
 * change to the answer or the note shows in the next round. The answer is held as UTF-8 or as
 * single bytes, as spec.utf8 says, and drawing, Backspace and pasting have a path for each.
 */
#include "runtime/editor/PromptWindow.h"

#include <algorithm>

#include "runtime/core/CodePage437.h"
#include "runtime/editor/CharacterSet.h"
#include "runtime/editor/EditorView.h"
#include "runtime/editor/EngineWindows.h"

namespace vorn {

namespace {

constexpr std::uint8_t promptAttribute = 15;

void putText(Screen& screen, int row, std::string_view text) {
  Rect in = screen.interior();
  screen.fillRow(in.toScreen({row, 0}), in.width, text, promptAttribute);
}

bool acceptable(std::uint8_t c, bool digitsOnly) {
  return digitsOnly ? (c >= '0' && c <= '9') : (c >= 32 && c != 127);
}

// The end of a UTF-8 answer that fits in `room` columns from `start`, one
// cell per column; the columns it took.
std::size_t putUtf8Answer(Screen& screen, ScreenPos start, std::size_t room, const Text& answer) {
  const CharacterSet& set = utf8Characters();
  TextBuffer text(answer, 1);
  std::vector<Cell> cells;
  for (std::size_t p = 0; p < text.size();) {
    std::size_t end = set.next(text, p);
    Glyph glyph = set.glyph(text, p, end);
    cells.push_back(glyphCell(glyph, promptAttribute));
    if (glyph.width == 2) {
      cells.back().wide = true;
      cells.push_back(Cell{' ', promptAttribute, true});
    }
    p = end;
  }
  // Keeps the end of the answer in view: 70 cells in a room of 50 are shown from cell 20 on.
  std::size_t first = cells.size() > room ? cells.size() - room : 0;
  if (first > 0 && cells[first].wideTail) cells[first] = Cell{static_cast<std::uint8_t>(standInGlyph), promptAttribute};
  for (std::size_t i = first; i < cells.size(); ++i)
    screen.at(start.row, start.col + static_cast<int>(i - first)) = cells[i];
  return cells.size() - first;
}

void drawPrompt(Screen& screen, const PromptSpec& spec, const Text& answer) {
  Rect in = screen.interior();
  // One column stays free for the cursor behind the answer: an interior of 58 columns and a label
  // of 7 leave 50.
  auto room = static_cast<std::size_t>(std::max(in.width - 1 - static_cast<int>(spec.label.size()), 1));
  std::size_t columns = 0;
  if (spec.utf8) {
    // Also blanks the rest of the row, which putUtf8Answer relies on, as it writes only the cells
    // the answer takes.
    putText(screen, 0, spec.label);
    columns = putUtf8Answer(screen, in.toScreen({0, static_cast<int>(spec.label.size())}), room, answer);
  } else {
    Text shown = answer.size() > room ? answer.substr(answer.size() - room) : answer;
    putText(screen, 0, spec.label + shown);
    columns = shown.size();
  }
  if (spec.note) putText(screen, 1, spec.note());
  screen.gotoXY(0, static_cast<int>(spec.label.size() + columns));
}

// A UTF-8 answer takes any character; Backspace takes its last whole code point.
void typeUtf8(const KeyEvent& e, Text& answer) {
  if (e.kind == KeyEvent::Kind::paste) {
    std::size_t omitted = 0;
    for (char c : validUtf8Part(e.utf8, omitted))
      if (static_cast<std::uint8_t>(c) >= 0x80 || acceptable(static_cast<std::uint8_t>(c), false)) answer += c;
    return;
  }
  // Continuation bytes go first, then the lead byte: for C3 A9 the loop takes A9 and the statement
  // after it C3.
  if (e.kind == KeyEvent::Kind::character && e.ch == '\b') {
    while (!answer.empty() && (static_cast<std::uint8_t>(answer.back()) & 0xC0) == 0x80) answer.pop_back();
    if (!answer.empty()) answer.pop_back();
    return;
  }
  char32_t c = e.codePoint;
  // Without a code point the key's byte is used: below 128 as it is, from there on through code
  // page 437, so 130 becomes U+00E9.
  if (c == 0 && e.kind == KeyEvent::Kind::character && acceptable(e.ch, false))
    c = e.ch < 0x80 ? e.ch : cp437::toUnicode(e.ch);
  if (c != 0 && answer.size() < 4 * maxAnswerLength) cp437::appendUtf8(answer, c);
}

// What a key does: the prompt goes on (the answer perhaps changed), or ends
// with the answer or without it.
enum class PromptStep { more, accept, cancel };

PromptStep handleKey(const KeyEvent& e, const PromptSpec& spec, Text& answer) {
  using Kind = KeyEvent::Kind;
  // Enter, Esc and Tab are left out so that they reach the code further down in a UTF-8 prompt
  // too; Backspace counts as typing.
  bool typing = e.kind == Kind::paste || e.kind == Kind::unmappable ||
                (e.kind == Kind::character && e.ch != '\r' && e.ch != 27 && e.ch != '\t');
  if (spec.utf8 && typing) {
    typeUtf8(e, answer);
    return PromptStep::more;
  }
  if (e.kind == Kind::paste) {
    answer += pastedAnswer(e.text, spec.digitsOnly);
    answer.resize(std::min(answer.size(), maxAnswerLength));
  }
  if (e.kind != Kind::character) return PromptStep::more;
  if (e.ch == '\r') return PromptStep::accept;
  if (e.ch == 27) return PromptStep::cancel;
  if (e.ch == '\b' && !answer.empty()) answer.pop_back();
  if (e.ch == '\t' && spec.onTab) spec.onTab();
  if (acceptable(e.ch, spec.digitsOnly) && answer.size() < maxAnswerLength) answer += static_cast<char>(e.ch);
  return PromptStep::more;
}

}  // namespace

Text pastedAnswer(const Text& pasted, bool digitsOnly) {
  Text out;
  for (char c : pasted)
    if (acceptable(static_cast<std::uint8_t>(c), digitsOnly)) out += c;
  return out;
}

std::optional<Text> promptWindow(Screen& screen, Keyboard& keyboard, const PromptSpec& spec) {
  int height = spec.note ? 4 : 3;
  screen.openWindow(promptWindowNumber, promptAttribute, promptAttribute, spec.header, 9, 10, height, 60);
  Text answer;
  PromptStep step = PromptStep::more;
  try {
    while (step == PromptStep::more) {
      drawPrompt(screen, spec, answer);
      step = handleKey(keyboard.readEvent(), spec, answer);
    }
  } catch (...) {
    // Reading a key can throw, and the window would then stay open over the editor.
    screen.removeWindow();
    throw;
  }
  screen.removeWindow();
  // Esc must stay distinct from Enter on an empty answer: askSearchText() takes the latter as the
  // last text searched, and replace() as a replacement by nothing.
  if (step == PromptStep::cancel) return std::nullopt;
  return answer;
}

}  // namespace vorn
