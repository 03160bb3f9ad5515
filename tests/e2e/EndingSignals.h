#pragma once
// Every signal whose default action ends the process, for the tables of the
// signal tests: the ones a program can take at its next wait, then the crash
// signals, which it can only answer on the spot.
#include <csignal>
#include <vector>

namespace vorn::test::e2e {

inline std::vector<int> caughtEndingSignals() {
  return {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,   SIGXCPU,  SIGVTALRM,
          SIGPROF, SIGPIPE, SIGTRAP, SIGSYS,  SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMAX};
}

inline std::vector<int> crashSignals() { return {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}; }

inline std::vector<int> endingSignals() {
  std::vector<int> all = caughtEndingSignals();
  for (int signo : crashSignals()) all.push_back(signo);
  return all;
}

}  // namespace vorn::test::e2e
