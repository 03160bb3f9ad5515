#include "runtime/files/FileText.h"
#include "runtime/host/HostNames.h"
#include "runtime/host/ReadWholeText.h"

namespace vorn {

// Devices are not read whole: the keyboard and the serial port have no end.
std::optional<FileText> readFileText(const Text& name) {
  if (host::deviceNamed(name) != host::Device::none) return std::nullopt;
  Result<host::WholeText> read = host::readWholeText(host::hostPath(name), readTextRoom);
  if (!read.ok()) return std::nullopt;
  return FileText{std::move(read->text), FileOrigin{read->file, read->bytesAfterCtrlZ}};
}

}  // namespace vorn
