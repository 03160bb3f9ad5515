#include "runtime/services/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vorn {

namespace {

Platform* installed = nullptr;

}  // namespace

Platform::Platform(Terminal& term, std::vector<std::string> args, std::string startDir,
                   std::string programDir)
    : terminal(term),
      screen(&term),
      keyboard(term, screen),
      files(screen, keyboard),
      arguments(std::move(args)),
      startDirectory(std::move(startDir)),
      programDirectory(std::move(programDir)) {}

Platform::~Platform() = default;

Platform& platform() {
  if (!installed) {
    // A service called outside runProgram or a test's PlatformScope.
    std::fputs("vorn: no platform installed\n", stderr);
    std::abort();
  }
  return *installed;
}

PlatformScope::PlatformScope(Platform& p) : previous_(installed) { installed = &p; }

PlatformScope::~PlatformScope() { installed = previous_; }

}  // namespace vorn
