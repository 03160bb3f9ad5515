/*
 * Sorts a parsed control sequence into a key, a mouse event, a paste start or a terminal's answer.
 * meaningOf splits on the introducer: CSI sequences are told apart by marker and then by final
 * byte, the others are tried as keypad keys and then as cursor or function keys. Whatever matches
 * nowhere comes back as a default SequenceMeaning, whose kind is nothing. x10MouseEvent stands
 * apart and works on three raw bytes.
 */
#include "runtime/terminal/SequenceMeaning.h"

#include <string_view>

#include "runtime/terminal/KeySequences.h"
#include "runtime/terminal/PcKeys.h"

namespace vorn {
namespace {

constexpr int synchronizedOutputMode = 2026;
constexpr int pasteStartNumber = 200;
constexpr int modifiedKeyNumber = 27;  // CSI 27 ; modifiers ; code ~

SequenceMeaning keyMeaning(KeyEvent key) {
  SequenceMeaning meaning;
  meaning.what = SequenceMeaning::What::key;
  meaning.key = std::move(key);
  return meaning;
}

SequenceMeaning pcKeyMeaning(PcKey key, Modifiers mods, bool shifted) {
  mods.shift = mods.shift || shifted;
  return keyMeaning(pcKeyEvent(key, mods));
}

// rxvt marks its modified keys with the final byte instead of a parameter.
Modifiers rxvtModifiers(char final) {
  // '$' is Shift, '^' is Ctrl and '@' is both; '~' must not come here, as it carries its modifiers
  // in a parameter.
  return Modifiers{final == '$' || final == '@', false, final == '^' || final == '@'};
}

SequenceMeaning numberedMeaning(const ControlSequence& seq) {
  int number = seq.param(0, 0);
  if (seq.final == '~' && number == pasteStartNumber) return {SequenceMeaning::What::pasteStart, {}, false};
  // The code point is the third parameter here: CSI 27 ; 5 ; 97 ~ is Ctrl with 'a', which
  // codePointKey turns into character 1.
  if (seq.final == '~' && number == modifiedKeyNumber)
    return keyMeaning(codePointKey(static_cast<char32_t>(seq.param(2, 0)), modifiersFromParam(seq.param(1, 1))));
  bool shifted = false;
  std::optional<PcKey> key = keyOfNumber(number, shifted);
  if (!key) return {};
  Modifiers mods = seq.final == '~' ? modifiersFromParam(seq.param(1, 1)) : rxvtModifiers(seq.final);
  return pcKeyMeaning(*key, mods, shifted);
}

SequenceMeaning letterMeaning(const ControlSequence& seq) {
  bool shifted = false;
  std::optional<PcKey> key = keyOfFinal(seq.final, shifted);
  if (!key) return {};
  // The modifiers are the second parameter (CSI 1 ; 5 D); old forms put them
  // first (SS3 5 D).
  int modifiers = seq.paramCount >= 2 ? seq.param(1, 1) : seq.param(0, 1);
  return pcKeyMeaning(*key, modifiersFromParam(modifiers), shifted);
}

// SS3 forms of the application keypad: Enter and the keys * + , - . / 0-9.
SequenceMeaning keypadMeaning(char final) {
  if (final == 'M') return keyMeaning(KeyEvent::character('\r'));
  // The sixteen finals j to y match the sixteen characters by position: 'p' is 6 after 'j' and
  // gives '0'.
  if (final >= 'j' && final <= 'y') {
    constexpr std::string_view keypad = "*+,-./0123456789";
    return keyMeaning(KeyEvent::character(static_cast<std::uint8_t>(keypad[final - 'j'])));
  }
  return {};
}

SequenceMeaning sgrMouseMeaning(const ControlSequence& seq) {
  if (seq.final != 'M' && seq.final != 'm') return {};
  int code = seq.param(0, 0);
  KeyEvent event;
  event.kind = KeyEvent::Kind::mouse;
  // The report counts columns and rows from 1, the event from 0.
  event.col = seq.param(1, 1) - 1;
  event.row = seq.param(2, 1) - 1;
  event.shift = (code & 4) != 0;
  event.alt = (code & 8) != 0;
  event.ctrl = (code & 16) != 0;
  event.button = code & 3;
  // The wheel bit is tested before the motion bit because it gives the low two bits another
  // meaning: code 65 is wheel down, not button 1.
  if (code & 64) {
    if (event.button > 1) return {};  // sideways wheel
    event.mouse = event.button == 0 ? KeyEvent::Mouse::wheelUp : KeyEvent::Mouse::wheelDown;
    event.button = 0;
  } else if (code & 32) {
    if (event.button == 3) return {};  // motion with no button held
    event.mouse = KeyEvent::Mouse::drag;
  } else {
    // Only the final byte tells a release from a press, so the released button stays known, unlike
    // in x10MouseEvent.
    event.mouse = seq.final == 'm' ? KeyEvent::Mouse::release : KeyEvent::Mouse::press;
  }
  return keyMeaning(event);
}

// Answers to our queries: DECRPM (CSI ? mode ; state $ y) and the primary
// device attributes (CSI ? ... c).
SequenceMeaning reportMeaning(const ControlSequence& seq) {
  if (seq.final == 'y' && seq.intermediate == '$' && seq.param(0, 0) == synchronizedOutputMode) {
    // State 0 means the mode is not recognised and 4 that it is permanently off, so neither counts
    // as support.
    int state = seq.param(1, 0);
    return {SequenceMeaning::What::modeReport, {}, state >= 1 && state <= 3};
  }
  if (seq.final == 'c') return {SequenceMeaning::What::deviceAttributes, {}, false};
  return {};
}

SequenceMeaning csiMeaning(const ControlSequence& seq) {
  if (seq.marker == '<') return sgrMouseMeaning(seq);
  if (seq.marker == '?') return reportMeaning(seq);
  // Keys carry neither marker nor intermediate; without this test a private sequence could pass
  // for a key by its final byte alone.
  if (seq.marker != 0 || seq.intermediate != 0) return {};
  switch (seq.final) {
    case '~':
    case '$':
    case '^':
    case '@':
      return numberedMeaning(seq);
    case 'u':
      // Here the code point comes first and the modifiers second: CSI 97 ; 5 u is Ctrl with 'a'.
      return keyMeaning(codePointKey(static_cast<char32_t>(seq.param(0, 0)), modifiersFromParam(seq.param(1, 1))));
    default:
      return letterMeaning(seq);
  }
}

}  // namespace

SequenceMeaning meaningOf(const ControlSequence& seq) {
  if (seq.introducer == '[') return csiMeaning(seq);
  SequenceMeaning keypad = keypadMeaning(seq.final);
  return keypad.what == SequenceMeaning::What::key ? keypad : letterMeaning(seq);
}

KeyEvent x10MouseEvent(unsigned char button, unsigned char col, unsigned char row) {
  KeyEvent event;
  event.kind = KeyEvent::Kind::mouse;
  // Each byte is sent with 32 added, and positions count from 1 as well, so column byte 33 is
  // column 0.
  int code = button - 32;
  event.col = col - 33;
  event.row = row - 33;
  event.button = code & 3;
  if (code & 64) {
    event.mouse = event.button == 0 ? KeyEvent::Mouse::wheelUp : KeyEvent::Mouse::wheelDown;
    event.button = 0;
  } else if (event.button == 3) {
    // Low bits 3 mean a release that does not say which button, so button 0 is only a filler.
    event.mouse = KeyEvent::Mouse::release;
    event.button = 0;
  } else {
    event.mouse = (code & 32) ? KeyEvent::Mouse::drag : KeyEvent::Mouse::press;
  }
  return event;
}

}  // namespace vorn
