/*
 * Splits a stream of bytes into successive print jobs, with at most one open at a time.
 */
#include "runtime/host/Printer.h"

namespace vorn::host {

Printer::Printer(std::function<void()> whileWaiting) : request_{{}, std::move(whileWaiting)} {}

Printer::~Printer() = default;

Status Printer::send(std::string_view bytes) {
  if (!job_) {
    OpenedJob opened = openPrintJob(request_);
    if (!opened.ok()) return opened.status();
    job_ = std::move(*opened);
  }
  return job_->send(bytes);
}

Status Printer::finish() {
  // Taken out of the member first, so a finish that fails or throws still leaves no job behind.
  std::unique_ptr<PrintJob> job = std::move(job_);
  return job ? job->finish() : Status();
}

void Printer::abandon() {
  if (std::unique_ptr<PrintJob> job = std::move(job_)) job->abandon();
}

}  // namespace vorn::host
