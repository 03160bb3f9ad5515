/*
 * Builds the run-time state and keeps the pointer through which platform() reaches it.
 */
#include "runtime/services/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vorn {

namespace detail {

Platform* installedPlatform = nullptr;

void noPlatformInstalled() {
  std::fputs("vorn: no platform installed\n", stderr);
  std::abort();
}

}  // namespace detail

// Members are built in their declared order: keyboard takes screen, and files takes both, so that
// order must stand.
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

// Keeping the earlier pointer lets scopes nest, provided they end in reverse order.
PlatformScope::PlatformScope(Platform& p) : previous_(detail::installedPlatform) {
  detail::installedPlatform = &p;
}

PlatformScope::~PlatformScope() { detail::installedPlatform = previous_; }

}  // namespace vorn
