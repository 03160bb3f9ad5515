#pragma once
// The bytes an xterm-like terminal sends for the keys tests type.
#include <string>
#include <string_view>

namespace vorn::e2e::keys {

inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view esc = "\x1b";  // prefer PtySession::typeEsc
inline constexpr std::string_view tab = "\t";
inline constexpr std::string_view backspace = "\x7f";

inline constexpr std::string_view up = "\x1b[A", down = "\x1b[B", right = "\x1b[C", left = "\x1b[D";
inline constexpr std::string_view home = "\x1b[H", end = "\x1b[F";
inline constexpr std::string_view insert = "\x1b[2~", del = "\x1b[3~";
inline constexpr std::string_view pageUp = "\x1b[5~", pageDown = "\x1b[6~";

inline constexpr std::string_view f1 = "\x1bOP", f2 = "\x1bOQ", f3 = "\x1bOR", f4 = "\x1bOS";
inline constexpr std::string_view f5 = "\x1b[15~", f6 = "\x1b[17~", f7 = "\x1b[18~",
                                  f8 = "\x1b[19~";
inline constexpr std::string_view f9 = "\x1b[20~", f10 = "\x1b[21~", f11 = "\x1b[23~",
                                  f12 = "\x1b[24~";

// Ctrl and a letter (or one of @[\]^_): Ctrl-C is "\x03".
inline std::string ctrl(char c) { return std::string(1, static_cast<char>(c & 0x1f)); }

}  // namespace vorn::e2e::keys
