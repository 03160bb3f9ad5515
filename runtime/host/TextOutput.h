#pragma once
// Text-mode output, buffered: every LF goes out as CR LF (a CR written
// passes unchanged) in blocks to a ByteSink. Once the sink has refused a
// write, every later write fails at once and the first reason is kept.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/host/ByteSink.h"

namespace vorn::host {

class TextOutput {
 public:
  static constexpr std::size_t defaultCapacity = 64 * 1024;

  explicit TextOutput(std::unique_ptr<ByteSink> sink, std::size_t capacity = defaultCapacity);

  // False when this or an earlier write was refused (output is held, so the
  // refusal may surface at a later call).
  bool write(std::string_view text);
  bool flush();
  // Held output out, then the sink's work completed; abandoned instead when a
  // write was refused.
  bool finish();
  void abandon();

  bool failed() const { return fault_.has_value(); }
  const std::optional<std::string>& fault() const { return fault_; }

 private:
  bool put(const char* data, std::size_t size);
  void fail(std::string reason);

  std::unique_ptr<ByteSink> sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  std::optional<std::string> fault_;
};

}  // namespace vorn::host
