#pragma once
// The terminfo entry for $TERM (libtinfo), read once and without output.
#include <optional>
#include <string>

namespace vorn::terminfo {

// A string capability (e.g. "kcuu1"); nothing when the entry lacks it or
// there is no entry.
std::optional<std::string> stringCap(const char* name);

// A numeric capability (e.g. "colors"); -1 when absent.
int numberCap(const char* name);

// A boolean capability (e.g. "bce"); false when absent.
bool flagCap(const char* name);

}  // namespace vorn::terminfo
