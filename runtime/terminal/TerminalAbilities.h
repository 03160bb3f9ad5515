#pragma once
// What a terminal can be asked and told beyond drawing and keys: the
// synchronized-output and device-attributes questions, mouse reporting. A
// terminal that does not know a question may show its last byte, so only
// terminals known to answer are asked.
#include <string_view>

namespace vorn {

struct TerminalAbilities {
  bool answersQueries = false;  // mode 2026 and device attributes
  bool reportsMouse = false;
};

// From $TERM and whether its terminfo entry declares mouse reports (kmous):
// the xterm-like families answer and report; tmux and screen answer and
// report when their entry says so; the consoles and the old hardware
// terminals (linux, vt100, vt220, dumb ...) are never asked; any other
// terminal whose entry declares the mouse is taken as xterm-like.
TerminalAbilities terminalAbilities(std::string_view term, bool entryHasMouse);

}  // namespace vorn
