#pragma once
// The printer: every printout is a job of its own (PrintJob.h tells where it
// goes), opened when its first byte comes and titled with the name given
// last; finish hands it over, abandon cancels it, and the next byte opens
// the next job.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/host/ByteSink.h"
#include "runtime/host/PrintJob.h"

namespace vorn::host {

class Printer : public ByteSink {
 public:
  // `whileWaiting` as in JobRequest.
  explicit Printer(std::function<void()> whileWaiting = nullptr);
  ~Printer() override;

  // The title of the jobs from now on (UTF-8).
  void nameJobs(std::string title) { request_.title = std::move(title); }

  Status send(std::string_view bytes) override;
  Status finish() override;
  void abandon() override;

 private:
  JobRequest request_;
  std::unique_ptr<PrintJob> job_;
};

}  // namespace vorn::host
