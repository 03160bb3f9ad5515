/*
 * Picks where a printout goes, anew for each job opened.
 */
#include "runtime/host/PrintJob.h"

#include <cstdlib>

#include "runtime/host/AppendFile.h"
#include "runtime/host/PrintService.h"

namespace vorn::host {

OpenedJob openPrintJob(const JobRequest& request) {
  if (const char* file = std::getenv("VORN_PRINTER"); file && *file) return appendTo({file, true, {}});
  // Only an empty optional falls through to the device; a service's failure is returned as it is.
  if (std::optional<OpenedJob> service = openServiceJob(request)) return std::move(*service);
  return appendTo({"/dev/lp0", false, noPrinterReason});
}

}  // namespace vorn::host
