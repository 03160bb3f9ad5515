#include "runtime/keyboard/LineInput.h"

#include <vector>

#include "runtime/keyboard/TypedText.h"
#include "runtime/screen/TextCells.h"

namespace vorn {

namespace {

constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t ctrlZ = 26;

// Takes the last cell off the screen: the one before the cursor, which is
// the last column of the row above when the echo had wrapped.
void eraseLastEcho(Screen& screen) {
  ScreenPos at = screen.cursor();
  Rect inner = screen.interior();
  if (at.col > 0) {
    --at.col;
  } else if (at.row > 0) {
    --at.row;
    at.col = inner.width - 1;
  } else {
    return;  // scrolled out of the window: nothing left to erase
  }
  screen.at(inner.top + at.row, inner.left + at.col) = {' ', screen.attribute()};
  screen.gotoXY(at.row, at.col);
}

// The line as typed and echoed: where each character starts and the cells
// its echo took, so that Backspace takes back what it showed.
class EchoedLine {
 public:
  EchoedLine(Screen& screen, CharsetKind set) : screen_(screen), set_(set) {}

  const Text& text() const { return text_; }

  void type(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
      std::size_t end = characterEndIn(bytes, pos);
      typeCharacter(bytes.substr(pos, end - pos));
      pos = end;
    }
  }

  void eraseLast() {
    if (characters_.empty()) return;
    for (int i = 0; i < characters_.back().cells; ++i) eraseLastEcho(screen_);
    text_.resize(characters_.back().start);
    characters_.pop_back();
  }

 private:
  std::size_t characterEndIn(std::string_view bytes, std::size_t pos) const {
    return set_ == CharsetKind::utf8 ? characterEnd(bytes, pos) : pos + 1;
  }

  // In UTF-8 a mark, a joiner or a flag's second half becomes part of the
  // last character: that character is echoed again with it.
  void typeCharacter(std::string_view character) {
    if (text_.size() + character.size() > longestText) return;
    Text pending(character);
    if (set_ == CharsetKind::utf8 && !characters_.empty()) {
      pending.insert(0, text_.substr(characters_.back().start));
      eraseLast();
    }
    for (std::size_t pos = 0; pos < pending.size() && characters_.size() < lineInputMax;) {
      std::size_t end = characterEndIn(pending, pos);
      std::string_view piece = std::string_view(pending).substr(pos, end - pos);
      characters_.push_back({text_.size(), screen_.writeText(piece, set_)});
      text_.append(piece);
      pos = end;
    }
  }

  // A character of many marks is one: the bytes have a bound of their own.
  static constexpr std::size_t longestText = 4 * lineInputMax;
  struct Character {
    std::size_t start = 0;
    int cells = 0;
  };
  Screen& screen_;
  CharsetKind set_;
  Text text_;
  std::vector<Character> characters_;
};

}  // namespace

std::optional<Text> readConsoleLine(Keyboard& keyboard, Screen& screen, CharsetKind set) {
  EchoedLine line(screen, set);
  RefusalNote note(screen);
  while (true) {
    KeyEvent e = keyboard.readKey();
    note.clear();
    if (e.kind == KeyEvent::Kind::character && !e.glyph) {
      switch (e.ch) {
        case ctrlZ:
          if (line.text().empty()) return std::nullopt;
          continue;
        case enter:
          screen.writeText("\n");
          return line.text();
        case escKey:
          return std::nullopt;
        case backspace:
          line.eraseLast();
          continue;
        default:
          break;
      }
    }
    TypedText typed = typedText(e, set);
    if (typed.refusal) note.show(*typed.refusal);
    line.type(typed.bytes);
  }
}

}  // namespace vorn
