#include "runtime/editor/PromptWindow.h"

#include <algorithm>

#include "runtime/editor/EngineWindows.h"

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

void drawPrompt(Screen& screen, const PromptSpec& spec, const Answer& answer) {
  Rect in = screen.interior();
  auto room = static_cast<std::size_t>(std::max(in.width - 1 - static_cast<int>(spec.label.size()), 1));
  const Text& typed = answer.text;
  Text shown = typed.size() > room ? typed.substr(typed.size() - room) : typed;
  putText(screen, 0, spec.label + shown);
  if (answer.offered) {
    for (std::size_t i = 0; i < shown.size(); ++i)
      screen.at(in.top, in.left + static_cast<int>(spec.label.size() + i)).attr = offeredAttribute;
  }
  if (spec.note) putText(screen, 1, answer.refused ? Text(" Only the digits 0 to 9 can be typed here") : spec.note());
  screen.gotoXY(0, static_cast<int>(spec.label.size() + shown.size()));
}

bool acceptable(std::uint8_t c, bool digitsOnly) {
  return digitsOnly ? (c >= '0' && c <= '9') : (c >= 32 && c != 127);
}

// What a key does: the prompt goes on (the answer perhaps changed), or ends
// with the answer or without it.
enum class PromptStep { more, accept, cancel };

PromptStep handleKey(const KeyEvent& e, const PromptSpec& spec, Answer& answer) {
  using Kind = KeyEvent::Kind;
  Text& typed = answer.text;
  answer.refused = false;
  if (e.kind == Kind::paste) {
    answer.replaceOffered();
    typed += pastedAnswer(e.text, spec.digitsOnly);
    typed.resize(std::min(typed.size(), maxAnswerLength));
  }
  if (e.kind != Kind::character) return PromptStep::more;
  if (e.ch == '\r') return PromptStep::accept;
  if (e.ch == 27) return PromptStep::cancel;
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
  Answer answer{spec.offered, !spec.offered.empty()};
  PromptStep step = PromptStep::more;
  try {
    while (step == PromptStep::more) {
      drawPrompt(screen, spec, answer);
      step = handleKey(keyboard.readEvent(), spec, answer);
    }
  } catch (...) {
    screen.removeWindow();
    throw;
  }
  screen.removeWindow();
  if (step == PromptStep::cancel) return std::nullopt;
  return answer.text;
}

}  // namespace vorn
