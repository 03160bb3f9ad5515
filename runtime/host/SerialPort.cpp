/*
 * Takes the path for serial output and input from one environment variable, read anew at each
 * call, and leaves the opening to the shared file helpers.
 */
#include "runtime/host/SerialPort.h"

#include <fcntl.h>
#include <cstdlib>

#include "runtime/host/AppendFile.h"
#include "runtime/host/HostFile.h"

namespace vorn::host {

namespace {

const char* configuredPath() {
  const char* path = std::getenv("VORN_COM1");
  // A variable set to nothing counts as unset.
  return path && *path ? path : nullptr;
}

}  // namespace

std::unique_ptr<ByteSink> serialOutput() {
  const char* path = configuredPath();
  return appendTo({path ? path : "/dev/ttyS0", path != nullptr, {}});
}

Result<std::unique_ptr<TextReader>> openSerialInput() {
  const char* path = configuredPath();
  Result<int> fd = openWithoutWaiting(path ? path : "/dev/ttyS0", O_RDONLY);
  if (!fd.ok()) return fd.status();
  return std::make_unique<TextReader>(*fd);
}

}  // namespace vorn::host
