/*
 * Works out which scan code or character a PC keyboard would give and wraps it in a KeyEvent.
 * Named keys go through pcKeyEvent, which takes the code from a table or by arithmetic on the
 * modifiers; codePointKey sorts typed characters and hands the plain ones to plainByteKey. The
 * table and the function-key arithmetic both rest on the order of PcKey, so a change to that enum
 * must be matched here.
 */
#include "runtime/terminal/PcKeys.h"

#include <array>

#include "runtime/core/CodePage437.h"

namespace vorn {
namespace {

// Scan codes of the cursor-pad keys, plain and with Ctrl, in PcKey order.
struct CursorCodes {
  std::uint8_t plain;
  std::uint8_t ctrl;
};
constexpr std::array<CursorCodes, 10> cursorCodes = {{
    {scan::up, scan::ctrlUp},
    {scan::down, scan::ctrlDown},
    {scan::left, scan::ctrlLeft},
    {scan::right, scan::ctrlRight},
    {scan::home, scan::ctrlHome},
    {scan::end, scan::ctrlEnd},
    {scan::pgUp, scan::ctrlPgUp},
    {scan::pgDn, scan::ctrlPgDn},
    {scan::ins, scan::ctrlIns},
    {scan::del, scan::ctrlDel},
}};

// The PC gives one code per function key and modifier; Alt wins over Ctrl,
// Ctrl over Shift.
std::uint8_t functionKeyCode(int index, Modifiers mods) {
  // F1 to F10 count on from the first code of their modifier group, so Ctrl-F5 (index 4) is ctrlF1
  // + 4; F11 and F12 have codes of their own.
  if (index < 10) {
    std::uint8_t base = mods.alt ? scan::altF1 : mods.ctrl ? scan::ctrlF1 : mods.shift ? scan::shiftF1 : scan::f1;
    return static_cast<std::uint8_t>(base + index);
  }
  bool f12 = index == 11;
  if (mods.alt) return f12 ? scan::altF12 : scan::altF11;
  if (mods.ctrl) return f12 ? scan::ctrlF12 : scan::ctrlF11;
  if (mods.shift) return f12 ? scan::shiftF12 : scan::shiftF11;
  return f12 ? scan::f12 : scan::f11;
}

}  // namespace

Modifiers modifiersFromParam(int param) {
  // Parameter 5 leaves bits 4, which is Ctrl; 0 and 1 both mean no modifiers.
  int bits = param > 1 ? param - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

KeyEvent pcKeyEvent(PcKey key, Modifiers mods) {
  auto index = static_cast<int>(key);
  std::uint8_t code = 0;
  bool shift = mods.shift;
  // Tested first: shiftTab stands between del and f1, so its index 10 would run past the ten
  // cursor entries.
  if (key == PcKey::shiftTab) {
    code = scan::shiftTab;
    shift = true;
  } else if (key >= PcKey::f1) {
    code = functionKeyCode(index - static_cast<int>(PcKey::f1), mods);
  } else {
    code = mods.ctrl ? cursorCodes[index].ctrl : cursorCodes[index].plain;
  }
  return KeyEvent::extended(code, shift, mods.ctrl, mods.alt);
}

KeyEvent plainByteKey(std::uint8_t byte) {
  if (byte == '\n') return KeyEvent::character('\r');
  if (byte == 0x7F) return KeyEvent::character('\b');
  if (byte == 0) return KeyEvent::extended(scan::ctrlAt, false, true, false);
  return KeyEvent::character(byte);
}

KeyEvent codePointKey(char32_t c, Modifiers mods) {
  bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (mods.alt && letter) return KeyEvent::extended(scan::altLetter(static_cast<char>(c)), mods.shift, mods.ctrl, true);
  if (mods.alt && c >= '0' && c <= '9') return KeyEvent::extended(scan::altDigit(static_cast<char>(c)), mods.shift, mods.ctrl, true);
  if (c == '\t' && mods.shift) return pcKeyEvent(PcKey::shiftTab, mods);
  if (mods.ctrl && (c == '@' || c == ' ' || c == '2')) return plainByteKey(0);
  // Ctrl-J becomes 10 and stays 10, since it skips plainByteKey, which would make it Enter.
  if (mods.ctrl && letter) return KeyEvent::character(static_cast<std::uint8_t>(c & 0x1F));
  if (mods.ctrl && c >= '[' && c <= '_') return KeyEvent::character(static_cast<std::uint8_t>(c & 0x1F));
  if (c < 0x80) return plainByteKey(static_cast<std::uint8_t>(c));
  KeyEvent key;
  // A character without a code page 437 byte is marked unmappable but still carries its code
  // point.
  if (auto byte = cp437::fromUnicode(c))
    key = KeyEvent::character(*byte);
  else
    key.kind = KeyEvent::Kind::unmappable;
  key.codePoint = c;
  return key;
}

}  // namespace vorn
