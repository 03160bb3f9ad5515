#include "runtime/host/PrintJob.h"

#include <cstdlib>

#include "runtime/host/AppendFile.h"
#include "runtime/host/PrintService.h"

namespace vorn::host {

std::unique_ptr<PrintJob> openPrintJob(const JobRequest& request, std::string& error) {
  if (const char* file = std::getenv("VORN_PRINTER"); file && *file) return appendTo({file, true, {}});
  ServiceJob service = openServiceJob(request);
  if (service.chosen) {
    error = service.error;
    return std::move(service.job);
  }
  return appendTo({"/dev/lp0", false, noPrinterReason});
}

}  // namespace vorn::host
