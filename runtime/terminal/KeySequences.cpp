/*
 * Holds the tables that tie key sequences to PC keys, in two kinds. Whole sequences, built in or
 * read from terminfo, go into KeyDecoder's table, which is matched before a sequence is scanned
 * for its parts. The lookups by final byte and by number serve sequences already taken apart, and
 * hand back the shift that the code itself implies. Either way a key is named as a PcKey, which
 * pcKeyEvent turns into an event for the sequence tables.
 */
#include "runtime/terminal/KeySequences.h"

#include <algorithm>
#include <array>

#include "runtime/terminal/Terminfo.h"

namespace vorn {
namespace {

struct Capability {
  const char* name;
  PcKey key;
  bool shift;
};

// The key capabilities whose meaning is the same in every terminal. The
// numbered F13 and up mean different keys in different entries, so they are
// left to the built-in forms.
constexpr std::array<Capability, 31> capabilities = {{
    {"kcuu1", PcKey::up, false},    {"kcud1", PcKey::down, false},   {"kcub1", PcKey::left, false},
    {"kcuf1", PcKey::right, false}, {"khome", PcKey::home, false},   {"kend", PcKey::end, false},
    {"kpp", PcKey::pgUp, false},    {"knp", PcKey::pgDn, false},     {"kich1", PcKey::ins, false},
    {"kdch1", PcKey::del, false},   {"kcbt", PcKey::shiftTab, true}, {"kf1", PcKey::f1, false},
    {"kf2", PcKey::f2, false},      {"kf3", PcKey::f3, false},       {"kf4", PcKey::f4, false},
    {"kf5", PcKey::f5, false},      {"kf6", PcKey::f6, false},       {"kf7", PcKey::f7, false},
    {"kf8", PcKey::f8, false},      {"kf9", PcKey::f9, false},       {"kf10", PcKey::f10, false},
    {"kf11", PcKey::f11, false},    {"kf12", PcKey::f12, false},     {"kri", PcKey::up, true},
    {"kind", PcKey::down, true},    {"kLFT", PcKey::left, true},     {"kRIT", PcKey::right, true},
    {"kHOM", PcKey::home, true},    {"kEND", PcKey::end, true},      {"kPRV", PcKey::pgUp, true},
    {"kNXT", PcKey::pgDn, true},
}};

struct NumberedKey {
  int number;
  PcKey key;
  bool shifted;
};

// Several numbers may give one key: 1 and 7 are both Home, 4 and 8 both End. Since 23 and 24 are
// F11 and F12, the shifted function keys here start at F3 with 25. Numbers in the gaps, such as 16
// or 27, give no key.
constexpr std::array<NumberedKey, 28> numberedKeys = {{
    {1, PcKey::home, false},  {2, PcKey::ins, false},   {3, PcKey::del, false},   {4, PcKey::end, false},
    {5, PcKey::pgUp, false},  {6, PcKey::pgDn, false},  {7, PcKey::home, false},  {8, PcKey::end, false},
    {11, PcKey::f1, false},   {12, PcKey::f2, false},   {13, PcKey::f3, false},   {14, PcKey::f4, false},
    {15, PcKey::f5, false},   {17, PcKey::f6, false},   {18, PcKey::f7, false},   {19, PcKey::f8, false},
    {20, PcKey::f9, false},   {21, PcKey::f10, false},  {23, PcKey::f11, false},  {24, PcKey::f12, false},
    {25, PcKey::f3, true},    {26, PcKey::f4, true},    {28, PcKey::f5, true},    {29, PcKey::f6, true},
    {31, PcKey::f7, true},    {32, PcKey::f8, true},    {33, PcKey::f9, true},    {34, PcKey::f10, true},
}};

struct FinalKey {
  char final;
  PcKey key;
  bool shifted;
};

// Case matters: 'A' is Up and 'a' is Up with Shift. After ESC O the small letters mean Ctrl
// instead, which works because the built-in table is matched first.
constexpr std::array<FinalKey, 15> finalKeys = {{
    {'A', PcKey::up, false},   {'B', PcKey::down, false},  {'C', PcKey::right, false},
    {'D', PcKey::left, false}, {'H', PcKey::home, false},  {'F', PcKey::end, false},
    {'P', PcKey::f1, false},   {'Q', PcKey::f2, false},    {'R', PcKey::f3, false},
    {'S', PcKey::f4, false},   {'Z', PcKey::shiftTab, true}, {'a', PcKey::up, true},
    {'b', PcKey::down, true},  {'c', PcKey::right, true},  {'d', PcKey::left, true},
}};

KeyEvent plain(PcKey key) { return pcKeyEvent(key, Modifiers{}); }
KeyEvent withCtrl(PcKey key) { return pcKeyEvent(key, Modifiers{false, false, true}); }

}  // namespace

// These need whole entries because the general scan would misread them: in ESC [ [ A it would take
// the second '[' as the final byte and leave the A as a typed letter.
SequenceTable builtInSequences() {
  return {
      {"\x1b[[A", plain(PcKey::f1)},       {"\x1b[[B", plain(PcKey::f2)},
      {"\x1b[[C", plain(PcKey::f3)},       {"\x1b[[D", plain(PcKey::f4)},
      {"\x1b[[E", plain(PcKey::f5)},       {"\x1bOa", withCtrl(PcKey::up)},
      {"\x1bOb", withCtrl(PcKey::down)},   {"\x1bOc", withCtrl(PcKey::right)},
      {"\x1bOd", withCtrl(PcKey::left)},
  };
}

SequenceTable terminfoSequences() {
  SequenceTable table;
  for (const Capability& cap : capabilities) {
    std::optional<std::string> sequence = terminfo::stringCap(cap.name);
    // The decoder consults its table only at an Esc, so a sequence with another first byte would
    // never match. An entry of Esc alone would match at every Esc.
    if (!sequence || sequence->size() < 2 || (*sequence)[0] != '\x1b') continue;
    // Two capabilities with the same string both get an entry; KeyDecoder::addTerminfoKeys keeps
    // the first, so the order of `capabilities` decides.
    table.emplace_back(*sequence, pcKeyEvent(cap.key, Modifiers{cap.shift, false, false}));
  }
  return table;
}

// `shifted` is written only when a key is found, so the caller must set it beforehand.
std::optional<PcKey> keyOfFinal(char final, bool& shifted) {
  auto it = std::find_if(finalKeys.begin(), finalKeys.end(), [&](const FinalKey& k) { return k.final == final; });
  if (it == finalKeys.end()) return std::nullopt;
  shifted = it->shifted;
  return it->key;
}

// For 25 this returns F3 and sets `shifted`; for an unlisted number `shifted` keeps its old value.
std::optional<PcKey> keyOfNumber(int number, bool& shifted) {
  auto it = std::find_if(numberedKeys.begin(), numberedKeys.end(),
                         [&](const NumberedKey& k) { return k.number == number; });
  if (it == numberedKeys.end()) return std::nullopt;
  shifted = it->shifted;
  return it->key;
}

}  // namespace vorn
