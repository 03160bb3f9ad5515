#pragma once
// A one-line question in a small window over the editor: the answer shows as
// it is typed (an offered answer highlighted until a key replaces it), Enter
// gives it, Esc cancels, Backspace takes its last character. Tab can switch
// an option that the second row names (the search's case). The answer takes
// what a text in its set takes; a character it cannot take is refused with
// the text's message on the status row.
#include <functional>
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"

namespace vorn {

struct PromptSpec {
  Text header;  // on the frame
  Text label;   // before the answer
  bool digitsOnly = false;
  bool utf8 = false;  // the answer in UTF-8, any character; otherwise code page 437 bytes
  // An answer given beforehand (the last search): Enter takes it, typing
  // replaces it, Backspace clears it.
  Text offered;
  std::function<Text()> note;  // the second row; may be empty
  std::function<void()> onTab;
};

inline constexpr std::size_t maxAnswerLength = 127;

std::optional<Text> promptWindow(Screen& screen, Keyboard& keyboard, const PromptSpec& spec);

}  // namespace vorn
