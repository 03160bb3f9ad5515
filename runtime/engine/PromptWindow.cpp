#include "runtime/engine/PromptWindow.h"

#include <algorithm>

#include "runtime/core/ScopeGuard.h"
#include "runtime/engine/EngineWindows.h"
#include "runtime/keyboard/TypedText.h"
#include "runtime/screen/TextCells.h"
#include "runtime/screen/WindowRedraw.h"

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

// The answer after the label, its end when it is too long: in UTF-8 as its
// characters, in the PC set byte for byte. The columns it took.
std::size_t putAnswer(Screen& screen, const PromptSpec& spec, const Answer& answer) {
  Rect in = screen.interior();
  auto label = static_cast<int>(spec.label.size());
  auto room = static_cast<std::size_t>(std::max(in.width - 1 - label, 1));
  CellRun cells = textCells(answer.text, spec.utf8 ? CharsetKind::utf8 : CharsetKind::pc,
                            answer.offered ? offeredAttribute : promptAttribute);
  keepLastColumns(cells, room);
  ScreenPos start = in.toScreen({0, label});
  std::copy(cells.begin(), cells.end(), &screen.at(start.row, start.col));
  return cells.size();
}

void drawPrompt(Screen& screen, const PromptSpec& spec, const Answer& answer) {
  putText(screen, 0, spec.label);
  std::size_t columns = putAnswer(screen, spec, answer);
  if (spec.note) putText(screen, 1, answer.refused ? Text(" Only the digits 0 to 9 can be typed here") : spec.note());
  screen.gotoXY(0, static_cast<int>(spec.label.size() + columns));
}

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Backspace: the answer given beforehand goes whole, else the last character.
void eraseLast(const PromptSpec& spec, Answer& answer) {
  Text& typed = answer.text;
  if (answer.offered)
    answer.replaceOffered();
  else if (!typed.empty())
    typed.resize(spec.utf8 ? lastCharacterStart(typed) : typed.size() - 1);
}

// The digits of a line number; any other character is refused.
void typeDigits(const KeyEvent& e, Answer& answer) {
  Text digits;
  if (e.kind == KeyEvent::Kind::paste) {
    for (char c : e.utf8)  // digits are the same bytes in either set
      if (isDigit(static_cast<std::uint8_t>(c))) digits += c;
  } else if (e.kind == KeyEvent::Kind::character && isDigit(e.ch)) {
    digits += static_cast<char>(e.ch);
  } else {
    // Any other character is refused; a control key is none.
    TypedText other = typedText(e, CharsetKind::pc);
    answer.refused = !other.bytes.empty() || other.refusal.has_value();
    return;
  }
  answer.replaceOffered();
  answer.text += digits;
  answer.text.resize(std::min(answer.text.size(), maxAnswerLength));
}

// The start of `bytes` that fits in `room` bytes, of whole characters.
std::string_view fitting(std::string_view bytes, std::size_t room, bool utf8) {
  if (!utf8) return bytes.substr(0, room);
  std::size_t end = 0;
  for (std::size_t next = 0; end < bytes.size() && (next = characterEnd(bytes, end)) <= room;) end = next;
  return bytes.substr(0, end);
}

// What the answer takes in its set, as far as there is room; the rest is
// refused with the text's message.
void typeText(const KeyEvent& e, const PromptSpec& spec, Answer& answer, RefusalNote& note) {
  TypedText typed = typedText(e, spec.utf8 ? CharsetKind::utf8 : CharsetKind::pc);
  if (typed.refusal) note.show(*typed.refusal);
  if (typed.bytes.empty()) return;
  answer.replaceOffered();
  std::size_t longest = spec.utf8 ? 4 * maxAnswerLength : maxAnswerLength;
  std::size_t room = longest - std::min(longest, answer.text.size());
  answer.text += fitting(typed.bytes, room, spec.utf8);
}

// What a key does: the prompt goes on (the answer perhaps changed), or ends
// with the answer or without it.
enum class PromptStep { more, accept, cancel };

PromptStep handleKey(const KeyEvent& e, const PromptSpec& spec, Answer& answer, RefusalNote& note) {
  answer.refused = false;
  note.clear();
  if (e.kind == KeyEvent::Kind::character && !e.glyph) {
    switch (e.ch) {
      case '\r': return PromptStep::accept;
      case escKey: return PromptStep::cancel;
      case '\t':
        if (spec.onTab) spec.onTab();
        return PromptStep::more;
      case '\b': eraseLast(spec, answer); return PromptStep::more;
      default: break;
    }
  }
  if (spec.digitsOnly)
    typeDigits(e, answer);
  else
    typeText(e, spec, answer, note);
  return PromptStep::more;
}

}  // namespace

std::optional<Text> promptWindow(Screen& screen, Keyboard& keyboard, const PromptSpec& spec) {
  int height = spec.note ? 4 : 3;
  screen.openWindow(promptWindowNumber, promptAttribute, promptAttribute, spec.header, 9, 10, height, 60);
  ScopeGuard closePrompt([&screen] { screen.removeWindow(); });
  RefusalNote note(screen);
  Answer answer{spec.offered, !spec.offered.empty()};
  WindowRedraw redraw(screen, [&] { drawPrompt(screen, spec, answer); });
  PromptStep step = PromptStep::more;
  while (step == PromptStep::more) {
    drawPrompt(screen, spec, answer);
    step = handleKey(keyboard.readEvent(), spec, answer, note);
  }
  if (step == PromptStep::cancel) return std::nullopt;
  return answer.text;
}

}  // namespace vorn
