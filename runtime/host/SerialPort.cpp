#include "runtime/host/SerialPort.h"

#include <fcntl.h>

#include <cerrno>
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
  std::string device = path ? path : "/dev/ttyS0";
  if (!usablePath(device, error)) return nullptr;
  // A port waits for its data: no O_NONBLOCK here, unlike files.
  int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = systemError(errno);
    return nullptr;
  }
  return std::make_unique<TextReader>(fd);
}

}  // namespace vorn::host
