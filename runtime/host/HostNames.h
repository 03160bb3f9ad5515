#pragma once
// DOS-style names over POSIX paths. "\" and "/" both separate directories; a
// leading drive "X:" is the host root; a component is looked up as given
// first, and only when no entry has it exactly does it match an existing
// entry differing only in case (code page 437 letters included); new names
// are taken as given. A name is bytes: a component that is valid UTF-8 (as
// the command line gives it) is a UTF-8 text, any other a code page 437 text
// (as the keyboard types it). Host paths are what the system takes: UTF-8 in
// a UTF-8 locale, where a code page 437 component is converted character for
// character; the bytes as they are otherwise.
#include <string>
#include <string_view>

namespace vorn::host {

enum class Device { none, console, printer, serial };

// CON, PRN, LPT1, COM1: the whole name, any letter case.
Device deviceNamed(std::string_view name);

// The host path a name denotes. Empty for the empty name.
std::string hostPath(std::string_view name);

// A name as the host gives it (a directory entry) as a code page 437 text.
std::string fromHost(std::string_view hostName);

// A name as UTF-8 text (a print job's title): as it is when it is valid
// UTF-8, a code page 437 text converted character for character otherwise.
std::string utf8Name(std::string_view name);

}  // namespace vorn::host
