/*
 * Runs a private cupsd for the tests and plays the printers behind its queues. The constructor
 * writes a configuration, spawns the daemon and returns once the daemon has its port and answers.
 * Adding a queue starts a listener thread and tells the daemon to deliver to that thread's port,
 * so a submitted job travels from the daemon over a localhost socket into the listener's memory,
 * where the tests read it back. Queue administration goes over short-lived HTTP connections, while
 * freezing and stopping work by signals on the process id. Test thread and listener threads share
 * the received data, guarded by one mutex per listener.
 */
#include "tests/e2e/harness/PrintServer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vorn::test::e2e {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* daemonPath = "/usr/sbin/cupsd";
constexpr const char* socketBackend = "/usr/lib/cups/backend/socket";

// A listening TCP socket on a free localhost port.
int listenOnFreePort(int& port) {
  // Close-on-exec keeps the socket out of child processes, which could otherwise hold the port
  // open.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The zeroed address leaves sin_port at 0, which asks the kernel to pick a free port;
  // getsockname() below then reads which one it chose.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on a localhost port");
  port = ntohs(address.sin_port);
  return fd;
}

// A port nobody listens on right now, for the daemon to take.
int freePort() {
  // The socket is closed again at once, so the number is only a candidate: the constructor has to
  // confirm that the daemon really got it.
  int port = 0;
  ::close(listenOnFreePort(port));
  return port;
}

// The URI only names the queue; which daemon receives the request is decided by the connection, so
// the port is absent here.
std::string queueUri(const std::string& queue) { return "ipp://localhost/printers/" + queue; }

}  // namespace

// The daemon process.
struct PrintServer::Daemon {
  // Above zero only while there is a child to signal or reap; running() and end() set it back to
  // -1 once the child is reaped, so that a reused process id is not signalled.
  pid_t pid = -1;
  int port = 0;

  // An administration connection; throws when the daemon does not answer.
  http_t* connect() const {
    // Waits at most 5000 ms for the connection. The caller owns the result and must close it with
    // httpClose().
    http_t* http = httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http) throw std::runtime_error("the print server does not answer");
    httpSetTimeout(http, 10.0, nullptr, nullptr);
    return http;
  }
  // A request about `queue`, for the caller's further attributes and send.
  static ipp_t* request(ipp_op_t operation, const std::string& queue) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queueUri(queue).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
  }
  // Throws when the daemon refuses `request`.
  void send(ipp_t* request) const {
    http_t* http = connect();
    // cupsDoRequest() frees the request, so the caller must not touch it after send(); only the
    // response is deleted here.
    ippDelete(cupsDoRequest(http, request, "/admin/"));
    httpClose(http);
    // libcups keeps the last status outside the connection, so it can still be read after the
    // close. Statuses up to this constant count as success.
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
      throw std::runtime_error("the print server refused: " + std::string(cupsLastErrorString()));
  }
  bool answers() const {
    http_t* http = httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 500, nullptr);
    if (!http) return false;
    httpSetTimeout(http, 2.0, nullptr, nullptr);
    ippDelete(cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/"));
    httpClose(http);
    // A daemon without any queues replies "not found" to this request, which still proves that it
    // is up and handling requests.
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
  }
  bool running() {
    // With WNOHANG, waitpid() returns 0 while the child lives. Any other result means it has ended
    // and is now reaped, or is no child of ours, so the id is dropped.
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) != 0) pid = -1;
    return pid > 0;
  }
  void end() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT);  // a frozen daemon must see the SIGTERM
    // The daemon gets 5 seconds to shut down in order before SIGKILL. The loop's waitpid() also
    // reaps it, so no zombie stays behind.
    Clock::time_point deadline = Clock::now() + 5s;
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    // Makes a second call return at once, as when stop() is followed by the destructor.
    pid = -1;
  }
};

// The printer of one queue: takes one connection after the other, each a
// printout, until the test ends.
struct PrintServer::Listener {
  std::string queue;
  int fd = -1;
  int port = 0;
  // Set by the destructor and polled by the thread, hence atomic rather than under the lock.
  std::atomic<bool> ending{false};
  // Guards printouts and bytes, which the thread writes and the test reads; mutable so that it can
  // be locked through a const Listener.
  mutable std::mutex lock;
  std::vector<std::string> printouts;  // each complete one
  // Counts data as it arrives, so it also includes a printout that is still incomplete or was
  // broken off.
  std::size_t bytes = 0;
  std::thread thread;

  explicit Listener(std::string name) : queue(std::move(name)) {
    // The port must be known and listening before the thread starts, since serve() polls fd and
    // addQueue() reads port right after construction.
    fd = listenOnFreePort(port);
    thread = std::thread([this] { serve(); });
  }
  ~Listener() {
    // The order matters: the flag lets the thread leave its loops, the join waits for that, and
    // only then is the descriptor it polls closed.
    ending = true;
    thread.join();
    ::close(fd);
  }
  // Waits a moment for `fd` to be readable; false when the test is ending.
  bool readable(int descriptor) {
    pollfd p{descriptor, POLLIN, 0};
    // The 50 ms poll limit bounds how long the thread takes to notice the flag, even when no data
    // comes.
    while (!ending)
      if (::poll(&p, 1, 50) > 0) return true;
    return false;
  }
  void serve() {
    // One connection is read to its end before the next is accepted; later ones wait in the listen
    // backlog.
    while (readable(fd)) {
      int connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      std::string printout;
      char block[65536];
      ssize_t n = 0;
      while (readable(connection) && (n = ::read(connection, block, sizeof block)) > 0) {
        printout.append(block, static_cast<std::size_t>(n));
        // Taken per block and not during the read, so bytesPrinted() can watch progress while a
        // printout is still coming in.
        std::lock_guard<std::mutex> guard(lock);
        bytes += static_cast<std::size_t>(n);
      }
      ::close(connection);
      // Zero means the sender closed the stream. After a read error n is -1, and when the test
      // ends between blocks n is still positive, so those partial printouts are not stored.
      if (n == 0) {
        std::lock_guard<std::mutex> guard(lock);
        printouts.push_back(std::move(printout));
      }
    }
  }
};

// Checks the installed programs first and the user second, so the message names the first obstacle
// found.
std::string PrintServer::unavailable() {
  if (::access(daemonPath, X_OK) != 0 || ::access(socketBackend, X_OK) != 0)
    return "no print server here: the Debian package cups is not installed";
  if (::geteuid() != 0) return "no print server here: it needs root to run from a temporary configuration";
  return "";
}

PrintServer::PrintServer() : daemon_(std::make_unique<Daemon>()) {
  // The backend runs as the print service's own user and reads the spool.
  ::chmod(dir_.path().c_str(), 0755);
  for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log"})
    ::mkdir(dir_.path(sub).c_str(), 0755);
  dir_.write("conf/cups-files.conf", "ServerRoot " + dir_.path("conf") + "\nRequestRoot " + dir_.path("spool") +
                                         "\nTempDir " + dir_.path("spool/tmp") + "\nCacheDir " +
                                         dir_.path("cache") + "\nStateDir " + dir_.path("state") +
                                         "\nErrorLog " + dir_.path("log/error_log") + "\nAccessLog " +
                                         dir_.path("log/access_log") + "\nPageLog " + dir_.path("log/page_log") +
                                         "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n");
  // A port taken by someone else in the meantime makes the daemon end: then
  // another one.
  for (int attempt = 0; attempt < 3 && !daemon_->running(); ++attempt) {
    // Each attempt takes a new port and rewrites cupsd.conf with it; address() follows, as it
    // reads the same field.
    daemon_->port = freePort();
    // No authentication is asked for, so the requests sent by Daemon::send() need no password.
    dir_.write("conf/cupsd.conf", "Listen 127.0.0.1:" + std::to_string(daemon_->port) +
                                      "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                      "</Policy>\n");
    std::string conf = dir_.path("conf/cupsd.conf"), files = dir_.path("conf/cups-files.conf");
    std::string out = dir_.path("log/daemon.out");
    ::unlink(dir_.path("log/error_log").c_str());  // what an earlier attempt said
    // -f keeps the daemon in the foreground, so the spawned pid is the daemon itself and can be
    // signalled and waited for.
    std::vector<std::string> args = {daemonPath, "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged until posix_spawn() has
    // returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Standard error follows standard output into daemon.out; this has to come after descriptor 1
    // is opened.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int failed = ::posix_spawn(&daemon_->pid, daemonPath, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start the print server");
    // The log is checked first: a reply alone could come from another server that holds the port.
    if (listening() && daemon_->answers()) return;
    // Clears the pid, which lets the loop try again. It also matters before the throw below,
    // because a constructor that throws does not run the destructor.
    daemon_->end();
  }
  throw std::runtime_error("the print server did not start; see " + dir_.path("log"));
}

// Waits until the daemon says whether it took its port: a port someone else
// took first would let another test's server or printer answer instead.
bool PrintServer::listening() {
  // The trailing space ends the port number: without it, port 6310 would also match a line about
  // port 63100.
  std::string taken = "Listening to " + address() + " ";
  Clock::time_point deadline = Clock::now() + 10s;
  // A daemon that exits ends the wait early instead of using up the 10 seconds.
  while (daemon_->running() && Clock::now() < deadline) {
    std::string log = dir_.read("log/error_log");
    if (log.find(taken) != std::string::npos) return true;
    if (log.find("Unable to open listen socket") != std::string::npos) return false;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// The daemon goes first, so that it is not delivering jobs while the printers are taken away.
PrintServer::~PrintServer() {
  daemon_->end();
  listeners_.clear();
}

std::string PrintServer::address() const { return "127.0.0.1:" + std::to_string(daemon_->port); }

void PrintServer::addQueue(const std::string& name) {
  // Comes before the request because the device URI needs the listener's port.
  listeners_.push_back(std::make_unique<Listener>(name));
  ipp_t* request = Daemon::request(IPP_OP_CUPS_ADD_MODIFY_PRINTER, name);
  std::string device = "socket://127.0.0.1:" + std::to_string(listeners_.back()->port);
  ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, device.c_str());
  // CUPS creates a queue stopped and rejecting jobs, so both this state and the accepting flag are
  // set explicitly.
  ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
  ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  daemon_->send(request);
}

void PrintServer::setDefault(const std::string& queue) {
  daemon_->send(Daemon::request(IPP_OP_CUPS_SET_DEFAULT, queue));
}

void PrintServer::rejectJobs(const std::string& queue, const std::string& reason) {
  ipp_t* request = Daemon::request(IPP_OP_CUPS_REJECT_JOBS, queue);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_TEXT, "printer-state-message", nullptr, reason.c_str());
  daemon_->send(request);
}

void PrintServer::acceptJobs(const std::string& queue) {
  daemon_->send(Daemon::request(IPP_OP_CUPS_ACCEPT_JOBS, queue));
}

void PrintServer::pauseQueue(const std::string& queue) {
  daemon_->send(Daemon::request(IPP_OP_PAUSE_PRINTER, queue));
}

// Until thaw() the daemon answers no request, so calls that need a reply, such as jobs() or
// addQueue(), belong outside that span.
void PrintServer::freeze() { ::kill(daemon_->pid, SIGSTOP); }

void PrintServer::thaw() { ::kill(daemon_->pid, SIGCONT); }

void PrintServer::stop() { daemon_->end(); }

std::vector<PrintServer::Job> PrintServer::jobs(const std::string& queue) const {
  http_t* http = daemon_->connect();
  cups_job_t* found = nullptr;
  // The 0 asks for the jobs of all users, and the last argument includes finished ones. On failure
  // the count is -1, the loop below does not run and the result is empty.
  int count = cupsGetJobs2(http, &found, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  httpClose(http);
  std::vector<Job> result;
  for (int i = 0; i < count; ++i) result.push_back({found[i].id, found[i].title ? found[i].title : "", found[i].state});
  cupsFreeJobs(count, found);
  // The daemon hands out rising job ids, so sorting by id gives the oldest first.
  std::sort(result.begin(), result.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
  return result;
}

bool PrintServer::waitForJob(const std::string& queue, std::chrono::milliseconds timeout) const {
  Clock::time_point deadline = Clock::now() + timeout;
  // The queue is asked before the clock is checked, so even a zero timeout looks once.
  while (jobs(queue).empty())
    if (Clock::now() > deadline) return false;
    else std::this_thread::sleep_for(10ms);
  return true;
}

// The reference stays valid when more queues are added: the vector moves its unique_ptrs, not the
// listeners.
PrintServer::Listener& PrintServer::listener(const std::string& queue) const {
  for (const auto& l : listeners_)
    if (l->queue == queue) return *l;
  throw std::runtime_error("no queue " + queue);
}

std::string PrintServer::printed(const std::string& queue, std::size_t job, std::chrono::milliseconds timeout) const {
  Listener& l = listener(queue);
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(l.lock);
      // Jobs count from 1: job 2 needs two stored printouts and returns printouts[1]. The copy is
      // made under the lock, which is released before the sleep so that the thread can store more.
      if (l.printouts.size() >= job) return l.printouts[job - 1];
    }
    if (Clock::now() > deadline) return "";
    std::this_thread::sleep_for(10ms);
  }
}

std::size_t PrintServer::bytesPrinted(const std::string& queue) const {
  Listener& l = listener(queue);
  std::lock_guard<std::mutex> guard(l.lock);
  return l.bytes;
}

}  // namespace vorn::test::e2e
