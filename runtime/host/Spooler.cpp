/*
 * Runs a print program as a child process for each job and feeds it through a pipe. send starts
 * the child when none is running; finish closes the pipe, waits for the child and turns its exit
 * status and captured error output into a Status. A negative pid_ marks that no job is running,
 * and pipe_ and errors_ have meaning only while one is.
 */
#include "runtime/host/Spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "runtime/host/HostFile.h"

extern char** environ;

namespace vorn::host {

namespace {

// Where lp's error output goes: a memory file, or an unnamed temporary one.
int errorCapture() {
  int fd = ::memfd_create("lp-errors", MFD_CLOEXEC);
  if (fd < 0) fd = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // With /dev/null the child's message is lost, and finish falls back to its general one.
  if (fd < 0) fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  return fd;
}

std::string firstLine(int fd) {
  char text[512];
  // The child's writes moved the file offset it shares with this descriptor, so the read names
  // offset 0 instead of starting at the end.
  ssize_t n = ::pread(fd, text, sizeof text, 0);
  if (n <= 0) return {};
  std::string_view all(text, static_cast<std::size_t>(n));
  return std::string(all.substr(0, all.find('\n')));
}

class Spooler : public ByteSink {
 public:
  explicit Spooler(std::string program) : program_(std::move(program)) {}
  // A job still running is completed here, so destruction can wait for the child.
  ~Spooler() override { (void)finish(); }

  Status send(std::string_view bytes) override {
    if (pid_ < 0) {
      if (Status started = start(); !started.ok()) return started;
    }
    Status sent = sendAll(pipe_, bytes);
    if (sent.ok()) return sent;
    Status finished = finish();  // lp went away: its own reason beats "Broken pipe"
    // A child that stopped reading but exited with 0 gives no reason, so the write error is
    // returned.
    return finished.ok() ? sent : finished;
  }

  Status finish() override {
    if (pid_ < 0) return {};
    ::close(pipe_);
    int status = 0;
    // The pipe is closed by now, which gives the child the end of its input; waiting with it open
    // could block for ever.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    std::string message = firstLine(errors_);
    ::close(errors_);
    // A child killed by a signal has not exited in this sense, so it counts as a failure too.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return Status::failure(!message.empty() ? message : program_ + " did not take the job");
  }

  void abandon() override { (void)finish(); }

 private:
  Status start();

  std::string program_;
  pid_t pid_ = -1;
  int pipe_ = -1;
  int errors_ = -1;
};

Status Spooler::start() {
  int ends[2];
  // Without O_CLOEXEC the child could inherit the write end of its own input pipe and never see
  // the end of the data. The copy that dup2 makes at descriptor 0 does not carry the flag and
  // survives the exec.
  if (::pipe2(ends, O_CLOEXEC) != 0) return Status::systemError(errno);
  errors_ = errorCapture();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errors_ >= 0) posix_spawn_file_actions_adddup2(&actions, errors_, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // lp holds nothing of ours
#endif
  // lp gets the usual SIGPIPE and its own process group, so that a break
  // at the terminal does not cut a job short.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string dashS = "-s", dashO = "-o", raw = "raw";
  char* argv[] = {program_.data(), dashS.data(), dashO.data(), raw.data(), nullptr};
  // The error number is the return value here; errno is not the place to look.
  int failed = ::posix_spawnp(&pid_, program_.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  // The parent's read end is closed, so once the child is gone a write meets a broken pipe instead
  // of filling it and blocking.
  if (failed == 0) {
    pipe_ = ends[1];
    return {};
  }
  ::close(ends[1]);
  if (errors_ >= 0) ::close(errors_);
  // A failed spawn may leave any value in pid_, and send and finish rely on it being negative.
  pid_ = -1;
  return Status::systemError(failed);
}

}  // namespace

bool programOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (true) {
    std::size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // An empty entry means the current directory: "/usr/bin::/bin" tries /usr/bin, then ".", then
    // /bin.
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

std::unique_ptr<ByteSink> spoolTo(std::string program) {
  return std::make_unique<Spooler>(std::move(program));
}

}  // namespace vorn::host
