#include "runtime/engine/PromptWindow.h"

#include <algorithm>

#include "runtime/core/CodePage437.h"
#include "runtime/core/ScopeGuard.h"
#include "runtime/core/Utf8.h"
#include "runtime/engine/CharacterSet.h"
#include "runtime/engine/EditorView.h"
#include "runtime/engine/EngineWindows.h"

namespace vorn {

namespace {

constexpr std::uint8_t promptAttribute = 15;
constexpr std::uint8_t offeredAttribute = 0x70;  // black on grey, as a selection

// The answer as it is typed; `offered` while it is still the answer given
// beforehand, which the first key typed replaces.
struct Answer {
  Text text;
  bool offered = false;
  bool refused = false;  // the last key was one the answer cannot hold

  void replaceOffered() {
    if (offered) text.clear();
    offered = false;
  }
};

void putText(Screen& screen, int row, std::string_view text) {
  Rect in = screen.interior();
  screen.fillRow(in.toScreen({row, 0}), in.width, text, promptAttribute);
}

// The end of a UTF-8 answer that fits in `room` columns from `start`, one
// cell per column; the columns it took.
std::size_t putUtf8Answer(Screen& screen, ScreenPos start, std::size_t room, const Text& answer,
                          std::uint8_t attr) {
  std::vector<Cell> cells = utf8Cells(answer, attr);
  std::size_t first = cells.size() > room ? cells.size() - room : 0;
  if (first > 0 && cells[first].wideTail) cells[first] = Cell{static_cast<std::uint8_t>(standInGlyph), attr};
  for (std::size_t i = first; i < cells.size(); ++i)
    screen.at(start.row, start.col + static_cast<int>(i - first)) = cells[i];
  return cells.size() - first;
}

void drawPrompt(Screen& screen, const PromptSpec& spec, const Answer& answer) {
  Rect in = screen.interior();
  auto room = static_cast<std::size_t>(std::max(in.width - 1 - static_cast<int>(spec.label.size()), 1));
  const Text& typed = answer.text;
  std::size_t columns = 0;
  if (spec.utf8) {
    putText(screen, 0, spec.label);
    ScreenPos start = in.toScreen({0, static_cast<int>(spec.label.size())});
    columns = putUtf8Answer(screen, start, room, typed, answer.offered ? offeredAttribute : promptAttribute);
  } else {
    Text shown = typed.size() > room ? typed.substr(typed.size() - room) : typed;
    putText(screen, 0, spec.label + shown);
    columns = shown.size();
    if (answer.offered) {
      for (std::size_t i = 0; i < shown.size(); ++i)
        screen.at(in.top, in.left + static_cast<int>(spec.label.size() + i)).attr = offeredAttribute;
    }
  }
  if (spec.note) putText(screen, 1, answer.refused ? Text(" Only the digits 0 to 9 can be typed here") : spec.note());
  screen.gotoXY(0, static_cast<int>(spec.label.size() + columns));
}

bool acceptable(std::uint8_t c, bool digitsOnly) {
  return digitsOnly ? (c >= '0' && c <= '9') : (c >= 32 && c != 127);
}

// A UTF-8 answer takes any character; Backspace takes its last whole code point.
void typeUtf8(const KeyEvent& e, Answer& answer) {
  Text& typed = answer.text;
  if (e.kind == KeyEvent::Kind::paste) {
    answer.replaceOffered();
    std::size_t omitted = 0;
    for (char c : validUtf8Part(e.utf8, omitted))
      if (static_cast<std::uint8_t>(c) >= 0x80 || acceptable(static_cast<std::uint8_t>(c), false)) typed += c;
    return;
  }
  if (e.kind == KeyEvent::Kind::character && e.ch == '\b') {
    if (answer.offered) return answer.replaceOffered();
    while (!typed.empty() && isUtf8Continuation(typed.back())) typed.pop_back();
    if (!typed.empty()) typed.pop_back();
    return;
  }
  char32_t c = e.codePoint;
  if (c == 0 && e.kind == KeyEvent::Kind::character && acceptable(e.ch, false))
    c = e.ch < 0x80 ? e.ch : cp437::toUnicode(e.ch);
  if (c == 0) return;
  answer.replaceOffered();
  if (typed.size() < 4 * maxAnswerLength) cp437::appendUtf8(typed, c);
}

// What a key does: the prompt goes on (the answer perhaps changed), or ends
// with the answer or without it.
enum class PromptStep { more, accept, cancel };

PromptStep handleKey(const KeyEvent& e, const PromptSpec& spec, Answer& answer) {
  using Kind = KeyEvent::Kind;
  Text& typed = answer.text;
  answer.refused = false;
  bool typing = e.kind == Kind::paste || e.kind == Kind::unmappable ||
                (e.kind == Kind::character && e.ch != '\r' && e.ch != escKey && e.ch != '\t');
  if (spec.utf8 && typing) {
    typeUtf8(e, answer);
    return PromptStep::more;
  }
  if (e.kind == Kind::paste) {
    answer.replaceOffered();
    typed += pastedAnswer(e.text, spec.digitsOnly);
    typed.resize(std::min(typed.size(), maxAnswerLength));
  }
  if (e.kind != Kind::character) return PromptStep::more;
  if (e.ch == '\r') return PromptStep::accept;
  if (e.ch == escKey) return PromptStep::cancel;
  if (e.ch == '\t' && spec.onTab) spec.onTab();
  if (e.ch == '\b') {
    if (answer.offered) answer.replaceOffered();
    else if (!typed.empty()) typed.pop_back();
  }
  if (acceptable(e.ch, spec.digitsOnly)) {
    answer.replaceOffered();
    if (typed.size() < maxAnswerLength) typed += static_cast<char>(e.ch);
  } else if (acceptable(e.ch, false)) {
    answer.refused = true;
  }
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
  ScopeGuard closePrompt([&screen] { screen.removeWindow(); });
  Answer answer{spec.offered, !spec.offered.empty()};
  PromptStep step = PromptStep::more;
  while (step == PromptStep::more) {
    drawPrompt(screen, spec, answer);
    step = handleKey(keyboard.readEvent(), spec, answer);
  }
  if (step == PromptStep::cancel) return std::nullopt;
  return answer.text;
}

}  // namespace vorn
