#pragma once
// One decoded piece of input. PC keys come as a code page 437 character or as
// an extended key with its PC scan code; the rest is what a modern terminal
// adds (pasted text, the mouse) and what the system says (signals, hang-up).
#include <cstdint>
#include <string>

namespace vorn {

// PC scan codes of the extended keys (the second code of readChar).
namespace scan {
// Ctrl-@ (and Ctrl-Space) gives the character 0 and then this code, as on the PC.
inline constexpr std::uint8_t ctrlAt = 3;
inline constexpr std::uint8_t shiftTab = 15;
inline constexpr std::uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65,
                              f8 = 66, f9 = 67, f10 = 68, f11 = 133, f12 = 134;
inline constexpr std::uint8_t shiftF1 = 84;  // Shift-F1..F10 are 84..93
inline constexpr std::uint8_t ctrlF1 = 94;   // Ctrl-F1..F10 are 94..103
inline constexpr std::uint8_t altF1 = 104;   // Alt-F1..F10 are 104..113
inline constexpr std::uint8_t home = 71, up = 72, pgUp = 73, left = 75, right = 77, end = 79,
                              down = 80, pgDn = 81, ins = 82, del = 83;
inline constexpr std::uint8_t ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117, ctrlPgDn = 118,
                              ctrlHome = 119, ctrlPgUp = 132, ctrlUp = 141, ctrlDown = 145,
                              ctrlIns = 146, ctrlDel = 147;
inline constexpr std::uint8_t shiftF11 = 135, shiftF12 = 136, ctrlF11 = 137, ctrlF12 = 138,
                              altF11 = 139, altF12 = 140;
// Alt plus a letter gives the scan code of that letter's key (Alt-Q 16 ... Alt-M 50);
// Alt-1..Alt-0 are 120..129.
std::uint8_t altLetter(char letter);  // 0 when `letter` is not a-z/A-Z
std::uint8_t altDigit(char digit);    // 0 when `digit` is not 0-9
}  // namespace scan

// The Esc key: the code of its character event, and readChar's key.
inline constexpr std::uint8_t escKey = 27;

struct KeyEvent {
  enum class Kind {
    character,    // `ch`: a code page 437 byte (Enter 13, Backspace 8, Esc 27, Tab 9, Ctrl-letters 1-26)
    extended,     // `scan`: a PC scan code; shift/ctrl/alt tell the modifiers
    paste,        // `utf8`: bracketed paste, the bytes exactly as they came (cp437::fromUtf8Pasted
                  // gives them in the code page)
    mouse,        // `pos` and `mouse`
    unmappable,   // a character typed that code page 437 lacks
    signal,       // `signo`: SIGINT, SIGTERM, SIGHUP or SIGQUIT arrived; SIGWINCH or SIGCONT:
                  // the terminal lost its picture (the keyboard repaints and keeps these)
    inputClosed,  // the terminal is gone (hang-up; end of a test's input)
  };
  enum class Mouse { press, release, drag, wheelUp, wheelDown };

  Kind kind = Kind::character;
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  // character: typed as its glyph (UTF-8 ☺ is byte 1 too), so a control
  // byte here is text, not a Ctrl key.
  bool glyph = false;
  // character, unmappable: the Unicode character typed, when it came as one
  // (a UTF-8 text takes it whatever the code page holds); 0 otherwise.
  char32_t codePoint = 0;
  // The rest of a key whose Esc came alone, too late to be joined, and was
  // taken as the Esc key: the key it makes with that Esc. No key of its own
  // for a question that the Esc brought up.
  bool afterLoneEsc = false;
  // paste: the bytes as they came; held once, however large the paste.
  std::string utf8;
  int row = 0;  // mouse: screen row and column from 0
  int col = 0;
  Mouse mouse = Mouse::press;
  int button = 0;  // mouse: 0 left, 1 middle, 2 right
  int signo = 0;

  static KeyEvent character(std::uint8_t c) {
    KeyEvent e;
    e.ch = c;
    return e;
  }
  static KeyEvent extended(std::uint8_t code, bool shift = false, bool ctrl = false, bool alt = false) {
    KeyEvent e;
    e.kind = Kind::extended;
    e.scan = code;
    e.shift = shift;
    e.ctrl = ctrl;
    e.alt = alt;
    return e;
  }
  // A signal taken (`signo`), or the input's end.
  static KeyEvent signal(int signo) {
    KeyEvent e;
    e.kind = Kind::signal;
    e.signo = signo;
    return e;
  }
  static KeyEvent inputEnd() {
    KeyEvent e;
    e.kind = Kind::inputClosed;
    return e;
  }
};

}  // namespace vorn
