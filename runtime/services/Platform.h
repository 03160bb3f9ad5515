#pragma once
// The run-time state a program runs on: one of these exists while a program
// (or a test) runs, and the service operations work on it.
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/SymbolicFiles.h"
#include "runtime/services/CommandOptions.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"
#include "runtime/terminal/Terminal.h"

namespace vorn {

struct Platform {
  // `arguments` are the words of the file name the command line gives (after
  // its options), as the host gave them; `startDirectory` the current
  // directory at start; `programDirectory` where the running program file
  // lies (for files installed beside it).
  Platform(Terminal& terminal, std::vector<std::string> arguments, std::string startDirectory,
           std::string programDirectory);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Terminal& terminal;
  Screen screen;
  Keyboard keyboard;
  SymbolicFiles files;
  std::vector<std::string> arguments;
  std::optional<LineColumn> startPosition;  // the command line's +LINE[:COLUMN]
  std::string startDirectory;
  std::string programDirectory;
};

namespace detail {
extern Platform* installedPlatform;
// A service called outside runProgram or a test's PlatformScope: aborts.
[[noreturn]] void noPlatformInstalled();
}  // namespace detail

// The platform in use; installed by the frame, or by a test for its scope.
// Inline: the print loop reaches it several times per line.
inline Platform& platform() {
  if (!detail::installedPlatform) [[unlikely]]
    detail::noPlatformInstalled();
  return *detail::installedPlatform;
}

class PlatformScope {
 public:
  explicit PlatformScope(Platform& p);
  ~PlatformScope();

 private:
  Platform* previous_;
};

}  // namespace vorn
