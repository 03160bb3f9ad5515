#pragma once
// Where output bytes finally go: a file being replaced, a printer, a serial
// port. Bytes arrive already in their final form (text mode is TextOutput's).
#include <cstddef>
#include <string>

namespace vorn::host {

class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Sends `size` bytes as they are; false with `error` set when refused.
  virtual bool send(const char* data, std::size_t size, std::string& error) = 0;
  // The end of a piece of work: a file is completed, a print job handed to
  // the spooler. False with `error` set when that fails.
  virtual bool finish(std::string& error) {
    (void)error;
    return true;
  }
  // Gives up after a refused write: a file keeps its old content.
  virtual void abandon() {}
};

}  // namespace vorn::host
