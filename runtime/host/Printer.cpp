#include "runtime/host/Printer.h"

namespace vorn::host {

Printer::Printer(std::function<void()> whileWaiting) : request_{{}, std::move(whileWaiting)} {}

Printer::~Printer() = default;

bool Printer::send(const char* data, std::size_t size, std::string& error) {
  if (!job_) job_ = openPrintJob(request_, error);
  return job_ && job_->send(data, size, error);
}

bool Printer::finish(std::string& error) {
  std::unique_ptr<PrintJob> job = std::move(job_);
  return !job || job->finish(error);
}

void Printer::abandon() {
  if (std::unique_ptr<PrintJob> job = std::move(job_)) job->abandon();
}

}  // namespace vorn::host
