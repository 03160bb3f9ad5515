/*
 * Polls the keyboard, then passes the work on leftover save files to the host layer; a device name
 * returns before a host path is formed.
 */
#include "runtime/services/CutSave.h"

#include "runtime/host/HostNames.h"
#include "runtime/services/Services.h"

namespace vorn {

std::vector<CutSave> clearSaveLeftovers(const Text& name) {
  pollKeyboard();
  if (host::deviceNamed(name) != host::Device::none) return {};
  return host::sortSaveLeftovers(host::hostPath(name));
}

Status finishCutSave(const CutSave& save, CutSaveText text) {
  pollKeyboard();
  return host::writeCutSaveText(save, text);
}

}  // namespace vorn
