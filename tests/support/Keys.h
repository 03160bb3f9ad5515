#pragma once
// The bytes an xterm-like terminal sends for the keys tests type, for the
// in-memory terminal and the pseudo-terminal alike.
#include <string>

namespace vorn::test::keys {

inline const std::string enter = "\r";
inline const std::string esc = "\x1b";  // in a pseudo-terminal, prefer PtySession::typeEsc
inline const std::string tab = "\t";
inline const std::string backspace = "\x7f";

inline const std::string up = "\x1b[A", down = "\x1b[B", right = "\x1b[C", left = "\x1b[D";
inline const std::string home = "\x1b[H", end = "\x1b[F";
inline const std::string ctrlHome = "\x1b[1;5H", ctrlEnd = "\x1b[1;5F";
inline const std::string insert = "\x1b[2~", del = "\x1b[3~";
inline const std::string pageUp = "\x1b[5~", pageDown = "\x1b[6~";

inline const std::string f1 = "\x1bOP", f2 = "\x1bOQ", f3 = "\x1bOR", f4 = "\x1bOS";
inline const std::string f5 = "\x1b[15~", f6 = "\x1b[17~", f7 = "\x1b[18~", f8 = "\x1b[19~";
inline const std::string f9 = "\x1b[20~", f10 = "\x1b[21~", f11 = "\x1b[23~", f12 = "\x1b[24~";

// Ctrl and a letter (or one of @[\]^_): Ctrl-C is "\x03".
inline std::string ctrl(char c) { return std::string(1, static_cast<char>(c & 0x1f)); }

}  // namespace vorn::test::keys
