#include "runtime/terminal/TerminalAbilities.h"

#include <initializer_list>

namespace vorn {

namespace {

// The family is what $TERM names before its first '-': xterm-256color is an xterm.
std::string_view familyOf(std::string_view term) { return term.substr(0, term.find('-')); }

bool oneOf(std::string_view family, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (family == name) return true;
  return false;
}

}  // namespace

TerminalAbilities terminalAbilities(std::string_view term, bool entryHasMouse) {
  std::string_view family = familyOf(term);
  if (family.empty() || oneOf(family, {"linux", "dumb", "cons25", "ansi", "sun", "wsvt25"}) ||
      family.starts_with("vt"))
    return {};
  if (oneOf(family, {"xterm", "rxvt", "alacritty", "foot", "kitty", "wezterm", "st", "vte", "gnome",
                     "konsole", "contour", "ghostty", "mintty", "putty"}))
    return {true, true};
  // tmux, screen and the rest: as their entry says.
  return {entryHasMouse, entryHasMouse};
}

}  // namespace vorn
