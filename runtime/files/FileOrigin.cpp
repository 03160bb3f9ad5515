#include "runtime/files/FileText.h"

#include "runtime/host/HostNames.h"

namespace vorn {

namespace {

// The regular file the name leads to now; nothing for a device name, a
// directory, a FIFO or no file at all (a save does not replace those).
std::optional<host::FileIdentity> regularFileNamed(const Text& name) {
  if (host::deviceNamed(name) != host::Device::none) return std::nullopt;
  Result<host::FileIdentity> now = host::regularFileAt(host::hostPath(name));
  if (!now.ok()) return std::nullopt;
  return *now;
}

}  // namespace

ReplaceRisk replaceRisk(const Text& name, const FileOrigin& asRead) {
  std::optional<host::FileIdentity> now = regularFileNamed(name);
  if (!now) return ReplaceRisk::none;
  if (!asRead.file) return ReplaceRisk::unread;
  if (*now != *asRead.file) return ReplaceRisk::changed;
  if (asRead.bytesAfterCtrlZ > 0) return ReplaceRisk::cutAtCtrlZ;
  return ReplaceRisk::none;
}

FileOrigin originNow(const Text& name) { return {regularFileNamed(name), 0, std::nullopt}; }

}  // namespace vorn
