#pragma once
// Jobs of the system's print service, through its client library: the
// destination and server are found as the system's own print commands find
// them, and every wait for the server is bounded and passes the job
// request's whileWaiting.
#include <memory>
#include <string>

#include "runtime/host/PrintJob.h"

namespace vorn::host {

struct ServiceJob {
  std::unique_ptr<PrintJob> job;  // null when the service did not open one
  // The print service is the printer: its server answered, or the user named
  // the server. False only when no local print service runs.
  bool chosen = false;
  std::string error;  // why there is no job
};

ServiceJob openServiceJob(const JobRequest& request);

}  // namespace vorn::host
