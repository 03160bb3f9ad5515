#include "runtime/terminal/Terminfo.h"

#include <unistd.h>

// term.h defines many lower-case macros; it stays last and in this file only.
#include <curses.h>
#include <term.h>

namespace vorn::terminfo {
namespace {

bool loaded() {
  static const bool ok = [] {
    int status = 0;
    // With a status pointer setupterm reports instead of printing; the
    // descriptor is only asked for the window size.
    return setupterm(nullptr, STDOUT_FILENO, &status) == OK;
  }();
  return ok;
}

}  // namespace

std::optional<std::string> stringCap(const char* name) {
  if (!loaded()) return std::nullopt;
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
  return std::string(value);
}

int numberCap(const char* name) {
  if (!loaded()) return -1;
  int value = tigetnum(name);
  return value < 0 ? -1 : value;
}

bool flagCap(const char* name) { return loaded() && tigetflag(name) > 0; }

}  // namespace vorn::terminfo
