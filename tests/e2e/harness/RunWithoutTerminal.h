#pragma once
// Runs a program as a script or a pipeline would, with no terminal at all:
// a session of its own (so no controlling terminal), standard input empty,
// standard output and error collected. For what a program does before it
// needs a terminal (--help, --version, a wrong option).
#include <string>

#include "tests/e2e/harness/PtySession.h"

namespace vorn::test::e2e {

struct DetachedRun {
  ExitStatus status;
  std::string out;  // standard output
  std::string err;  // standard error
};

// The program of `options` with its arguments, environment changes and
// working directory (the terminal's size and type do not apply).
DetachedRun runWithoutTerminal(const LaunchOptions& options);

}  // namespace vorn::test::e2e
