#pragma once
// One printout on its way to the printer: a job opened with the printout's
// title, its bytes sent in blocks, then handed over whole (finish) or
// cancelled so that nothing more of it is printed (abandon). Each step that
// fails says why.
//
// The printer is chosen when a job opens, in this order:
// 1. VORN_PRINTER names a file or device: the bytes are appended to it.
// 2. The print service: the destination and server the system's own print
//    commands use (PRINTER, LPDEST, lpoptions, CUPS_SERVER, client.conf).
// 3. /dev/lp0, when no local print service runs or its client library is
//    missing.
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/Status.h"
#include "runtime/host/ByteSink.h"

namespace vorn::host {

using PrintJob = ByteSink;
using OpenedJob = Result<std::unique_ptr<PrintJob>>;

struct JobRequest {
  std::string title;  // what the print queue shows (UTF-8); empty: untitled
  // Called again and again while the print service keeps the job waiting;
  // it may throw to end the wait (the user's break), and the job's owner
  // then abandons it.
  std::function<void()> whileWaiting;
};

inline constexpr const char* noPrinterReason = "no printer is set up";

// The job, or why no printer takes it.
OpenedJob openPrintJob(const JobRequest& request);

}  // namespace vorn::host
