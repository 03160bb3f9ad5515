#pragma once
// What a key typed into an answer (a search term, a file name) adds to it,
// in the set the answer is in: what the text would take in that set, and
// for the rest the message the editor gives in a text; and the note on the
// status row that tells that message until the next key.
#include <optional>
#include <string_view>

#include "runtime/core/CharsetKind.h"
#include "runtime/core/Text.h"
#include "runtime/screen/SavedRow.h"
#include "runtime/screen/Screen.h"
#include "runtime/terminal/KeyEvent.h"

namespace vorn {

inline constexpr std::string_view notInCodePage = " Character not in the code page";
inline constexpr std::string_view notUtf8Character = " Not a UTF-8 character";
Text pastedNotInCodePage(std::size_t omitted);
Text pastedNotUtf8(std::size_t omitted);

struct TypedText {
  Text bytes;                    // what goes into the answer
  std::optional<Text> refusal;  // why some or all of it did not
};

// A character, a character the code page lacks or a paste; any other event
// (and a control key) adds nothing. A paste's line ends and other control
// bytes are left out: an answer is one line.
TypedText typedText(const KeyEvent& e, CharsetKind set);

// The message of a refusal on the status row; what the row held comes back
// when the note is cleared or goes.
class RefusalNote {
 public:
  explicit RefusalNote(Screen& screen) : screen_(screen) {}
  void show(std::string_view message);
  void clear() { saved_.reset(); }

 private:
  Screen& screen_;
  std::optional<SavedRow> saved_;
};

}  // namespace vorn
