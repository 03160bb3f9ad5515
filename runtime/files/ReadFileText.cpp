#include "runtime/files/SymbolicFiles.h"
#include "runtime/host/HostNames.h"
#include "runtime/host/ReadWholeText.h"

namespace vorn {

// Devices are not read whole: the keyboard and the serial port have no end.
std::optional<Text> readFileText(const Text& name) {
  if (host::deviceNamed(name) != host::Device::none) return std::nullopt;
  Result<std::string> text = host::readWholeText(host::hostPath(name), readTextRoom);
  if (!text.ok()) return std::nullopt;
  return std::move(*text);
}

}  // namespace vorn
