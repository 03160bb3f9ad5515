#pragma once
// Jobs of the system's print service, through its client library: the
// destination and server are found as the system's own print commands find
// them, and every wait for the server is bounded and passes the job
// request's whileWaiting.
#include <optional>

#include "runtime/host/PrintJob.h"

namespace vorn::host {

// The job, or why the service did not open one; nothing when no local print
// service runs and no server was named, so that the next printer is tried.
std::optional<OpenedJob> openServiceJob(const JobRequest& request);

}  // namespace vorn::host
