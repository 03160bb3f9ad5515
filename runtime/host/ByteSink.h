#pragma once
// Where output bytes finally go: a file being replaced, a printer, a serial
// port. Bytes arrive already in their final form (text mode is TextOutput's).
#include <cstdint>
#include <string_view>

#include "runtime/core/Status.h"

namespace vorn::host {

class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Sends the bytes as they are; fails when they are refused.
  virtual Status send(std::string_view bytes) = 0;
  // Bytes [offset, offset + length) of the file open on `fd`, as they are:
  // read and sent, unless the sink has the kernel copy them.
  virtual Status sendFileBytes(int fd, std::uint64_t offset, std::uint64_t length);
  // The end of a piece of work: a file is completed, a print job handed
  // over to the print service.
  virtual Status finish() { return {}; }
  // Gives up (after a refused write, or a break): a file keeps its old
  // content, a print job is cancelled.
  virtual void abandon() {}
};

}  // namespace vorn::host
