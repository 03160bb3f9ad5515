#include "runtime/host/SerialPort.h"

#include <fcntl.h>
#include <cstdlib>

#include "runtime/host/AppendFile.h"
#include "runtime/host/HostFile.h"

namespace vorn::host {

namespace {

const char* configuredPath() {
  const char* path = std::getenv("VORN_COM1");
  return path && *path ? path : nullptr;
}

}  // namespace

std::unique_ptr<ByteSink> serialOutput() {
  const char* path = configuredPath();
  return appendTo({path ? path : "/dev/ttyS0", path != nullptr, {}});
}

std::unique_ptr<TextReader> openSerialInput(std::string& error) {
  const char* path = configuredPath();
  int fd = openWithoutWaiting(path ? path : "/dev/ttyS0", O_RDONLY, error);
  if (fd < 0) return nullptr;
  return std::make_unique<TextReader>(fd);
}

}  // namespace vorn::host
