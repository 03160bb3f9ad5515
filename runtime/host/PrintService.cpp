#include "runtime/host/PrintService.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <cassert>
#include <cerrno>
#include <chrono>
#include <exception>
#include <functional>
#include <utility>

#include "runtime/host/HostFile.h"
#include "runtime/host/PrintServiceLibrary.h"

namespace vorn::host {

namespace {

using Clock = std::chrono::steady_clock;

// The client library, loaded before any job is opened.
const PrintServiceLibrary& lib() { return *printServiceLibrary(); }

// How long the server may go without a sign of life, while connecting and
// while it takes a job; a cancel, done on the way out, gets less.
constexpr Clock::duration answerLimit = std::chrono::seconds(10);
constexpr Clock::duration cancelLimit = std::chrono::seconds(3);
// The steps in which waits are taken, so that a break is noticed between them.
constexpr int connectStepMs = 100;
constexpr double waitStepSeconds = 0.1;

// The server as the user would name it.
std::string serverName() {
  std::string server = lib().cupsServer();
  return server.starts_with('/') ? server : server + ":" + std::to_string(lib().ippPort());
}

// Where the client library looks when nothing names a server: the local
// print service's socket, or localhost.
bool serverIsLocal() {
  std::string server = lib().cupsServer();
  return server.starts_with('/') || server == "localhost";
}

// A server that asks for a password refuses the job: nothing may ask on the
// terminal the program owns.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// A connection to the print server whose every wait is bounded: a wait that
// sees no progress for its limit gives up, and `whileWaiting` runs at each
// step of it. What whileWaiting throws cannot cross the client library, so
// it is held and thrown again once the library call has returned.
class Connection {
 public:
  Connection(http_t* http, std::function<void()> whileWaiting, Clock::duration limit)
      : http_(http), whileWaiting_(std::move(whileWaiting)), limit_(limit) {
    lib().httpSetTimeout(http_, waitStepSeconds, onWait, this);
  }
  ~Connection() { lib().httpClose(http_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects to the server in steps; fails when it does not answer, with
  // ECONNREFUSED when it said so at once (nothing listens there).
  static Result<std::unique_ptr<Connection>> open(std::function<void()> whileWaiting,
                                                  Clock::duration limit);

  // Runs `call` with the connection; throws what whileWaiting threw meanwhile.
  template <class Call>
  auto run(Call call) {
    SigpipeIgnored guard;
    lastProgress_ = Clock::now();
    timedOut_ = false;
    auto result = call(http_);
    if (stop_) std::rethrow_exception(std::exchange(stop_, nullptr));
    return result;
  }
  // Why the last call failed: that the server gave no answer (the wait ran
  // out, or the connection broke: the library's own words then speak of
  // whatever it asked, such as a destination that "does not exist"), or the
  // server's answer in the library's words.
  Status failure() const {
    return Status::failure(timedOut_ || lib().httpError(http_) != 0
                               ? "the print server " + serverName() + " stopped answering"
                               : lib().cupsLastErrorString());
  }

 private:
  static int onWait(http_t* http, void* self);
  bool progressed();

  http_t* http_;
  std::function<void()> whileWaiting_;
  Clock::duration limit_;
  Clock::time_point lastProgress_;
  int queued_ = -1;  // bytes the system still held for the server at the last step
  bool timedOut_ = false;
  std::exception_ptr stop_;
};

Result<std::unique_ptr<Connection>> Connection::open(std::function<void()> whileWaiting,
                                                     Clock::duration limit) {
  SigpipeIgnored guard;
  std::string server = lib().cupsServer();
  int port = lib().ippPort();
  Clock::time_point start = Clock::now();
  bool refused = false;
  for (;;) {
    Clock::time_point tried = Clock::now();
    if (http_t* http = lib().httpConnect2(server.c_str(), port, nullptr, AF_UNSPEC, lib().cupsEncryption(), 1,
                                    connectStepMs, nullptr))
      return std::make_unique<Connection>(http, std::move(whileWaiting), limit);
    // A step that ended well before its time was an answer: nobody listens.
    refused = Clock::now() - tried < std::chrono::milliseconds(connectStepMs / 2);
    if (refused || Clock::now() - start >= limit) break;
    if (whileWaiting) whileWaiting();
  }
  return Status::failure("the print server " + serverName() + " does not answer", refused ? ECONNREFUSED : 0);
}

int Connection::onWait(http_t*, void* self) {
  auto& c = *static_cast<Connection*>(self);
  if (c.stop_) return 0;
  if (c.whileWaiting_) {
    try {
      c.whileWaiting_();
    } catch (...) {
      c.stop_ = std::current_exception();
      return 0;
    }
  }
  if (c.progressed()) c.lastProgress_ = Clock::now();
  if (Clock::now() - c.lastProgress_ < c.limit_) return 1;
  c.timedOut_ = true;
  return 0;
}

// The server took some of what was sent since the last step.
bool Connection::progressed() {
  int queued = 0;
  if (::ioctl(lib().httpGetFd(http_), SIOCOUTQ, &queued) != 0 || queued == queued_) return false;
  queued_ = queued;
  return true;
}

// One job: created on the destination, its one document sent raw.
class Job : public PrintJob {
 public:
  Job(std::unique_ptr<Connection> connection, std::string destination, int id)
      : connection_(std::move(connection)), destination_(std::move(destination)), id_(id) {}
  ~Job() override { abandon(); }

  // The job's one document, raw; fails when it is refused.
  Status startDocument(const char* title) {
    http_status_t status = connection_->run([&](http_t* http) {
      return lib().cupsStartDocument(http, destination_.c_str(), id_, title, CUPS_FORMAT_RAW, 1);
    });
    return status == HTTP_STATUS_CONTINUE ? Status() : connection_->failure();
  }

  Status send(std::string_view bytes) override {
    assert(connection_ && "a job handed over or cancelled takes no more bytes");
    http_status_t status = connection_->run(
        [&](http_t* http) { return lib().cupsWriteRequestData(http, bytes.data(), bytes.size()); });
    return status == HTTP_STATUS_CONTINUE ? Status() : connection_->failure();
  }

  Status finish() override {
    if (!connection_) return {};
    ipp_status_t status = connection_->run(
        [&](http_t* http) { return lib().cupsFinishDocument(http, destination_.c_str()); });
    if (status <= IPP_STATUS_OK_CONFLICTING) {
      connection_.reset();  // handed over: nothing left to cancel
      return {};
    }
    Status refused = connection_->failure();
    abandon();
    return refused;
  }

  // The upload is broken off and the job cancelled over a new connection,
  // without asking the keyboard: the program is on its way out or on to the
  // report of a failure.
  void abandon() override {
    if (!connection_) return;
    connection_.reset();
    if (Result<std::unique_ptr<Connection>> connection = Connection::open(nullptr, cancelLimit); connection.ok())
      (*connection)->run([&](http_t* http) { return lib().cupsCancelJob2(http, destination_.c_str(), id_, 0); });
  }

 private:
  std::unique_ptr<Connection> connection_;  // null once handed over or cancelled
  std::string destination_;
  int id_;
};

// The default destination as the system's print commands choose it: LPDEST
// or PRINTER, the user's and then the system's lpoptions default, then the
// server's default; with the options saved for it.
OpenedJob createJob(std::unique_ptr<Connection> connection, const JobRequest& request) {
  auto freeDestination = [](cups_dest_t* d) { lib().cupsFreeDests(1, d); };
  std::unique_ptr<cups_dest_t, decltype(freeDestination)> destination(
      connection->run([](http_t* http) { return lib().cupsGetNamedDest(http, nullptr, nullptr); }), freeDestination);
  if (!destination) return connection->failure();
  std::string name = destination->name;
  const char* title = request.title.empty() ? nullptr : request.title.c_str();
  int id = connection->run([&](http_t* http) {
    return lib().cupsCreateJob(http, name.c_str(), title, destination->num_options, destination->options);
  });
  if (id == 0) return connection->failure();
  // From here on the job is cancelled however this ends, a break included.
  auto job = std::make_unique<Job>(std::move(connection), name, id);
  if (Status started = job->startDocument(title); !started.ok()) return started;
  return std::unique_ptr<PrintJob>(std::move(job));
}

}  // namespace

std::optional<OpenedJob> openServiceJob(const JobRequest& request) {
  // Without its client library the service counts as not running here.
  if (!printServiceLibrary()) return std::nullopt;
  lib().cupsSetPasswordCB2(noPassword, nullptr);
  Result<std::unique_ptr<Connection>> connection = Connection::open(request.whileWaiting, answerLimit);
  if (connection.ok()) return createJob(std::move(*connection), request);
  // A server the user named is the printer even when it does not answer.
  if (connection.status().errnum() == ECONNREFUSED && serverIsLocal()) return std::nullopt;
  return OpenedJob(connection.status());
}

}  // namespace vorn::host
