// The editor on a text of random code points (letters with marks, scripts
// with vowel signs, emoji, joiners, flag halves, jamo, unassigned ones), with
// arrows, Home and End, typed characters, Backspace and Del, and resizes
// between keys, as its picture reaches a terminal that measures characters
// by a table of its own (libvterm's, older than utf8proc's). After every key the terminal shows
// each PC glyph of the picture in its own column, the frames' right column
// among them, so no row came out wider or narrower than the window; and the
// cursor stands where the editor put it.
#include <vterm.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/core/CodePage437.h"
#include "runtime/terminal/EscapeSequences.h"
#include "runtime/terminal/MemoryTerminal.h"
#include "runtime/terminal/Painter.h"
#include "tests/fuzz/EditorRun.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/RunDirectory.h"

namespace vorn::fuzz {
namespace {

char32_t inRange(Bytes& input, char32_t first, char32_t count) {
  char32_t pick = (static_cast<char32_t>(input.next()) << 8) | input.next();
  return first + pick % count;
}

// A code point of one of the kinds that make clusters, or any at all.
char32_t codePoint(Bytes& input) {
  static constexpr char32_t joiners[] = {0x200D, 0xFE0F, 0x20E3, 0x1F3FB, 0x1F3FF, 0xE0067, 0xE007F, 0x0600};
  switch (input.next() % 12) {
    case 0: return inRange(input, 0x20, 0x5F);      // ASCII
    case 1: return inRange(input, 0x0300, 0x70);    // combining accents
    case 2: return inRange(input, 0x0590, 0x70);    // Hebrew
    case 3: return inRange(input, 0x0900, 0x80);    // Devanagari
    case 4: return inRange(input, 0x0E00, 0x80);    // Thai
    case 5: return inRange(input, 0x1F300, 0x800);  // emoji, some newer than the C library
    case 6: return joiners[input.next() % std::size(joiners)];
    case 7: return inRange(input, 0x1F1E6, 26);     // flag halves
    case 8: return inRange(input, 0x1100, 0x100);   // jamo
    case 9: return inRange(input, 0x4E00, 0x100);   // CJK
    case 10: return input.next() & 1 ? U'\n' : U'\t';
    default: {
      char32_t c = ((static_cast<char32_t>(input.next()) << 16) | inRange(input, 0, 0x10000)) % 0x110000;
      return c == 0 || c == '\r' || (c >= 0xD800 && c <= 0xDFFF) ? U'a' : c;
    }
  }
}

std::string utf8(char32_t c) {
  std::string out;
  cp437::appendUtf8(out, c);
  return out;
}

// The keys, as a terminal sends them, fed to `terminal`; where a byte 0xFF
// stands, the terminal takes the size the two bytes after it give (rows 1
// to 60, columns 1 to 160) once the keys before it are read.
void feedKeys(MemoryTerminal& terminal, Bytes& input) {
  static constexpr const char* moves[] = {"\x1b[C", "\x1b[D", "\x1b[A", "\x1b[B", "\x1b[H",
                                          "\x1b[F", "\x7f",   "\x1b[3~", "\r",    "\x1b[6~"};
  std::string typed;
  while (!input.empty()) {
    std::uint8_t which = input.next();
    if (which == 0xFF) {
      terminal.feed(typed);
      typed.clear();
      int rows = 1 + input.next() % 60;
      terminal.resize({rows, 1 + input.next() % 160});
    } else if (which % 3 == 0) {
      char32_t c = codePoint(input);
      bool control = c < 0x20 || c == 0x7F;  // as typed, a Ctrl key
      typed += c == '\n' ? "\r" : control && c != '\t' ? "a" : utf8(c);
    } else {
      typed += moves[which % std::size(moves)];
    }
  }
  terminal.feed(typed);
}

// The in-memory terminal whose every picture is also painted, as the real
// terminal's would be, into libvterm.
class PaintedTerminal : public MemoryTerminal {
 public:
  PaintedTerminal() : painter_(true, abilities()), vt_(vterm_new(screenRows, screenCols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    // Without wrapping, as the editor sets the terminal.
    write(std::string(esc::autoMarginOff) + painter_.clear());
  }
  ~PaintedTerminal() override { vterm_free(vt_); }
  PaintedTerminal(const PaintedTerminal&) = delete;
  PaintedTerminal& operator=(const PaintedTerminal&) = delete;

  // As the real terminal does on a resize: the painter forgets what is
  // shown and starts the next picture with a clear.
  void present(const CellGrid& cells, ScreenPos cursor, bool cursorVisible) override {
    MemoryTerminal::present(cells, cursor, cursorVisible);
    if (ScreenSize now = size(); now != paintedSize_) {
      vterm_set_size(vt_, now.rows, now.cols);
      painter_.resize(now.rows, now.cols);
      paintedSize_ = now;
    }
    write(painter_.paint(cells, cursor, cursorVisible, false));
    for (int row = 0; row < std::min(cells.rows(), paintedSize_.rows); ++row)
      for (int col = 0; col < std::min(cells.cols(), paintedSize_.cols); ++col) checkCell(cells[row][col], row, col);
    if (!cursorVisible) return;
    VTermPos at;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
    check(at.row == cursor.row && at.col == cursor.col, [&] {
      return "the cursor stands at " + std::to_string(at.row) + "," + std::to_string(at.col) + ", not at " +
             std::to_string(cursor.row) + "," + std::to_string(cursor.col);
    });
  }

 private:
  static DrawingAbilities abilities() {
    return DrawingAbilities{.scrollRegion = true, .insertLines = true, .insertChars = true, .deleteChars = true,
                            .saveCursor = true, .columnAddress = true, .cursorBack = true, .backColourErase = true,
                            .tabs = true};
  }
  void write(const std::string& bytes) {
    painted_ = bytes;
    vterm_input_write(vt_, bytes.data(), bytes.size());
  }

  void checkCell(const Cell& cell, int row, int col) {
    if (cell.unicode != 0 || cell.wideTail) return;
    VTermScreenCell shown{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &shown);
    char32_t glyph = cell.ch == 0 ? U' ' : cp437::toUnicode(cell.ch);
    char32_t seen = shown.chars[0] == 0 ? U' ' : shown.chars[0];
    check(seen == glyph && shown.chars[1] == 0 && shown.width == 1, [&] {
      return "at " + std::to_string(row) + "," + std::to_string(col) + " the terminal shows " + utf8(seen) +
             " (of width " + std::to_string(shown.width) + ") for " + utf8(glyph) + "\n" + screenText() +
             "\nafter " + escaped(painted_);
    });
  }

  Painter painter_;
  ScreenSize paintedSize_;  // the size the painter and libvterm have
  std::string painted_;     // the last picture's bytes
  VTerm* vt_;
  VTermScreen* screen_;
};

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn::fuzz;
  Bytes input(data, size);
  std::string text;
  for (int count = input.next(); count > 0 && !input.empty(); --count) text += utf8(codePoint(input));
  PaintedTerminal terminal;
  feedKeys(terminal, input);
  runEditor(terminal, text, runDirectory());
  return 0;
}
