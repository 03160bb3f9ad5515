#pragma once
// DOS-style names over POSIX paths. "\" and "/" both separate directories; a
// leading drive "X:" is the host root; a component that does not exist with
// its exact case matches an existing entry differing only in case (code page
// 437 letters included); new names are taken as given. Names are code page
// 437 texts; host paths are what the system takes (UTF-8 in a UTF-8 locale).
#include <string>
#include <string_view>

namespace vorn::host {

enum class Device { none, console, printer, serial };

// CON, PRN, LPT1, COM1: the whole name, any letter case.
Device deviceNamed(std::string_view name);

// The host path a name denotes. Empty for the empty name.
std::string hostPath(std::string_view name);

// A name as the host gives it (a directory entry, an argument of the command
// line) as a code page 437 text.
std::string fromHost(std::string_view hostName);

}  // namespace vorn::host
