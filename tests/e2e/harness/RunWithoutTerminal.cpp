/*
 * Forks a child whose output and error go into two pipes, drains both in the parent, then reaps
 * the child and decodes its wait status. Draining comes before waiting because a child blocked on
 * a full pipe would never exit.
 */
#include "tests/e2e/harness/RunWithoutTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace vorn::test::e2e {

namespace {

// Both pipes read to their ends, together, so that neither fills up.
void readBoth(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* into[2] = {&out, &err};
  int open = 2;
  while (open > 0) {
    // A failed poll, such as one interrupted by a signal, is tried again.
    if (::poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll skips a negative descriptor, so the loop goes on with the other pipe alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

DetachedRun runWithoutTerminal(const LaunchOptions& options) {
  int outPipe[2], errPipe[2];
  // The exec closes these descriptors, while the dup2 copies on 1 and 2 stay open.
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> argv{options.program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  std::vector<char*> argp;
  // These pointers lead into argv's strings, so argv must stay unchanged until the exec.
  for (std::string& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::setsid();
    int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, 0);
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    ::setenv("LANG", options.locale.c_str(), 1);
    ::setenv("LC_ALL", options.locale.c_str(), 1);
    // Set after the locale, so an entry here can override LANG or LC_ALL; unsetEnv comes last and
    // wins over both.
    for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : options.unsetEnv) ::unsetenv(name.c_str());
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);
    ::alarm(60);  // a program that hangs ends by the alarm, not the test run
    ::execv(argp[0], argp.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  DetachedRun run;
  // This sees the end of a pipe only because the parent closed its own write ends above.
  readBoth(outPipe[0], errPipe[0], run.out, run.err);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  run.status.exited = WIFEXITED(raw);
  // A code of 0 means success only when exited is true: a run ended by the alarm has code 0 and
  // signal SIGALRM.
  run.status.code = run.status.exited ? WEXITSTATUS(raw) : 0;
  run.status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  return run;
}

}  // namespace vorn::test::e2e
