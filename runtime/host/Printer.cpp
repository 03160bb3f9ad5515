#include "runtime/host/Printer.h"

#include <cstdlib>

#include "runtime/host/AppendFile.h"
#include "runtime/host/Spooler.h"

namespace vorn::host {

namespace {

std::unique_ptr<ByteSink> choosePrinter() {
  if (const char* file = std::getenv("VORN_PRINTER"); file && *file)
    return appendTo({file, true, {}});
  if (programOnPath("lp")) return spoolTo("lp");
  return appendTo({"/dev/lp0", false, noPrinterReason});
}

class Printer : public ByteSink {
 public:
  Status send(std::string_view bytes) override {
    if (!chosen_) chosen_ = choosePrinter();
    return chosen_->send(bytes);
  }
  Status finish() override { return chosen_ ? chosen_->finish() : Status(); }
  void abandon() override {
    if (chosen_) chosen_->abandon();
  }

 private:
  std::unique_ptr<ByteSink> chosen_;
};

}  // namespace

std::unique_ptr<ByteSink> printerOutput() { return std::make_unique<Printer>(); }

}  // namespace vorn::host
