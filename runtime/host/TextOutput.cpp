/*
 * Gathers output in one buffer and hands it to the sink in blocks. The header's inline writes come
 * here when a text may not fit or a write has failed, and go through writeInParts, put and flush.
 * The first refusal stays in status_ and stops later writes, until the first call of beginWork
 * after finish or abandon clears it.
 */
#include "runtime/host/TextOutput.h"

#include <algorithm>
#include <cstring>

namespace vorn::host {

TextOutput::TextOutput(std::unique_ptr<ByteSink> sink, std::size_t capacity)
    : TextOutput(std::move(sink), LineEnds::crlf, capacity) {}

TextOutput::TextOutput(std::unique_ptr<ByteSink> sink, LineEnds lineEnds, std::size_t capacity)
    : sink_(std::move(sink)), buffer_(new char[capacity]), capacity_(capacity), lineEnds_(lineEnds) {}

bool TextOutput::writeInParts(std::string_view text) {
  beginWork();
  if (failed()) return false;
  if (lineEnds_ == LineEnds::lf) return put(text.data(), text.size());
  while (!text.empty()) {
    const auto* lf = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    std::size_t run = lf ? static_cast<std::size_t>(lf - text.data()) : text.size();
    if (!put(text.data(), run)) return false;
    if (!lf) break;
    // The pair may be split between two blocks: with one byte of room left, the CR ends this block
    // and the LF opens the next.
    if (!put("\r\n", 2)) return false;
    text.remove_prefix(run + 1);
  }
  return true;
}

// The caller must have room for twice the size: "ab\ncd\n" is 6 bytes and becomes 8.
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
    // A buffer filled exactly stays held until another byte comes or flush is called.
    if (used_ == capacity_ && !flush().ok()) return false;
    std::size_t n = std::min(size, capacity_ - used_);
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
    data += n;
    size -= n;
  }
  return true;
}

bool TextOutput::writeFileBytes(int fd, std::uint64_t offset, std::uint64_t length) {
  // The held bytes go first, since the file's bytes pass the buffer by and would otherwise
  // overtake them.
  if (!flush().ok()) return false;
  Status sent = sink_->sendFileBytes(fd, offset, length);
  if (!sent.ok()) fail(sent);
  return sent.ok();
}

Status TextOutput::flush() {
  beginWork();
  if (failed() || used_ == 0) return status_;
  Status sent = sink_->send(std::string_view(buffer_.get(), used_));
  // Emptied even when the sink refused the block, so refused bytes are not sent again.
  used_ = 0;
  if (!sent.ok()) fail(sent);
  return sent;
}

Status TextOutput::finish() {
  if (Status flushed = flush(); !flushed.ok()) {
    abandon();
    return flushed;
  }
  Status finished = sink_->finish();
  if (!finished.ok()) fail(finished);
  // Comes after fail, because endWork notes whether the piece ended in failure.
  endWork();
  return finished;
}

void TextOutput::abandon() {
  used_ = 0;
  sink_->abandon();
  endWork();
}

void TextOutput::endWork() { failureOfEndedWork_ = failed(); }

// Every write with a failure comes here (the quick paths test failed()), so
// the first write after a failed piece of work clears it.
void TextOutput::beginWork() {
  if (!failureOfEndedWork_) return;
  status_ = Status();
  failureOfEndedWork_ = false;
}

void TextOutput::fail(Status refusal) {
  if (status_.ok()) status_ = std::move(refusal);
}

}  // namespace vorn::host
