#include "runtime/editor/PromptWindow.h"

#include <algorithm>

#include "runtime/editor/EngineWindows.h"

namespace vorn {

namespace {

constexpr std::uint8_t promptAttribute = 15;

void putText(Screen& screen, int row, std::string_view text) {
  Rect in = screen.interior();
  screen.fillRow(in.toScreen({row, 0}), in.width, text, promptAttribute);
}

void drawPrompt(Screen& screen, const PromptSpec& spec, const Text& answer) {
  Rect in = screen.interior();
  auto room = static_cast<std::size_t>(std::max(in.width - 1 - static_cast<int>(spec.label.size()), 1));
  Text shown = answer.size() > room ? answer.substr(answer.size() - room) : answer;
  putText(screen, 0, spec.label + shown);
  if (spec.note) putText(screen, 1, spec.note());
  screen.gotoXY(0, static_cast<int>(spec.label.size() + shown.size()));
}

bool acceptable(std::uint8_t c, bool digitsOnly) {
  return digitsOnly ? (c >= '0' && c <= '9') : (c >= 32 && c != 127);
}

// What a key does: the prompt goes on (the answer perhaps changed), or ends
// with the answer or without it.
enum class PromptStep { more, accept, cancel };

PromptStep handleKey(const KeyEvent& e, const PromptSpec& spec, Text& answer) {
  using Kind = KeyEvent::Kind;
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
    screen.removeWindow();
    throw;
  }
  screen.removeWindow();
  if (step == PromptStep::cancel) return std::nullopt;
  return answer;
}

}  // namespace vorn
