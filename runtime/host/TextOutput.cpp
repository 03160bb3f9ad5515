#include "runtime/host/TextOutput.h"

#include <algorithm>
#include <cstring>

namespace vorn::host {

TextOutput::TextOutput(std::unique_ptr<ByteSink> sink, std::size_t capacity)
    : sink_(std::move(sink)), buffer_(new char[capacity]), capacity_(capacity) {}

bool TextOutput::writeInParts(std::string_view text) {
  beginWork();
  if (fault_) return false;
  while (!text.empty()) {
    const auto* lf = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    std::size_t run = lf ? static_cast<std::size_t>(lf - text.data()) : text.size();
    if (!put(text.data(), run)) return false;
    if (!lf) break;
    if (!put("\r\n", 2)) return false;
    text.remove_prefix(run + 1);
  }
  return true;
}

std::size_t TextOutput::convertLong(std::string_view text, char* out) {
  char* start = out;
  for (;;) {
    const auto* lf = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    std::size_t run = lf ? static_cast<std::size_t>(lf - text.data()) : text.size();
    std::memcpy(out, text.data(), run);
    out += run;
    if (!lf) return static_cast<std::size_t>(out - start);
    *out++ = '\r';
    *out++ = '\n';
    text.remove_prefix(run + 1);
  }
}

bool TextOutput::put(const char* data, std::size_t size) {
  while (size > 0) {
    if (used_ == capacity_ && !flush()) return false;
    std::size_t n = std::min(size, capacity_ - used_);
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
    data += n;
    size -= n;
  }
  return true;
}

bool TextOutput::flush() {
  beginWork();
  if (fault_) return false;
  if (used_ == 0) return true;
  std::string error;
  bool sent = sink_->send(buffer_.get(), used_, error);
  used_ = 0;
  if (!sent) fail(error);
  return sent;
}

bool TextOutput::finish() {
  if (!flush()) {
    abandon();
    return false;
  }
  std::string error;
  if (sink_->finish(error)) return true;
  fail(error);
  endWork();
  return false;
}

void TextOutput::abandon() {
  used_ = 0;
  sink_->abandon();
  endWork();
}

void TextOutput::endWork() { faultOfEndedWork_ = fault_.has_value(); }

// Every write with a fault comes here (the quick paths test fault_), so the
// first write after a failed piece of work clears it.
void TextOutput::beginWork() {
  if (!faultOfEndedWork_) return;
  fault_.reset();
  faultOfEndedWork_ = false;
}

void TextOutput::fail(std::string reason) {
  if (!fault_) fault_ = std::move(reason);
}

}  // namespace vorn::host
