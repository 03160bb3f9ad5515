#pragma once
// A print server of the test's own: the system's print service daemon in the
// foreground, configured in a temporary directory and listening on a free
// localhost port, with raw queues whose printer is a socket listener inside
// the test (the daemon does not write raw jobs to files). The programs reach
// it through CUPS_SERVER = address().
//
//   if (std::string why = PrintServer::unavailable(); !why.empty()) GTEST_SKIP() << why;
//   PrintServer server;
//   server.addQueue("office");
//   ... run vornprint with {"CUPS_SERVER", server.address()}, {"PRINTER", "office"} ...
//   EXPECT_EQ(server.printed("office"), bytes);
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace vorn::test::e2e {

class PrintServer {
 public:
  // Why no print server can run here (for the test's skip message); empty
  // when one can.
  static std::string unavailable();

  // Starts the daemon and waits until it answers; throws std::runtime_error
  // when it does not.
  PrintServer();
  ~PrintServer();  // the daemon ends, the listeners close
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  std::string address() const;  // "127.0.0.1:PORT"

  // A raw queue that accepts jobs and prints them on a listener of its own.
  void addQueue(const std::string& name);
  void setDefault(const std::string& queue);
  void rejectJobs(const std::string& queue, const std::string& reason);
  void acceptJobs(const std::string& queue);
  void pauseQueue(const std::string& queue);  // jobs are kept, not printed

  // The daemon frozen (SIGSTOP: connections are taken, nothing answered),
  // going on again, and ended for good.
  void freeze();
  void thaw();
  void stop();

  struct Job {
    int id = 0;
    std::string title;
    int state = 0;  // IPP job state: 3 pending ... 7 canceled, 8 aborted, 9 completed
  };
  // Every job the queue has had, the oldest first.
  std::vector<Job> jobs(const std::string& queue) const;
  // Waits until the queue has a job (true) or `timeout` passes.
  bool waitForJob(const std::string& queue, std::chrono::milliseconds timeout) const;

  // The bytes of the queue's `job`th printout (from 1) once its printer
  // has all of them; empty when it gets none within `timeout`.
  std::string printed(const std::string& queue, std::size_t job = 1,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;
  // Every byte the queue's printer has had so far.
  std::size_t bytesPrinted(const std::string& queue) const;

 private:
  struct Daemon;
  struct Listener;
  Listener& listener(const std::string& queue) const;
  bool listening();

  TempDir dir_;
  std::unique_ptr<Daemon> daemon_;
  std::vector<std::unique_ptr<Listener>> listeners_;
};

}  // namespace vorn::test::e2e
