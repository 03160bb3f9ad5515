/*
 * Turns a save name into the host path for an emergency copy and passes the writing, and the setup
 * for a crash, on to the host layer.
 */
#include "runtime/services/EmergencyCopy.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "runtime/host/CrashCopy.h"
#include "runtime/host/HostFile.h"
#include "runtime/host/HostNames.h"
#include "runtime/host/PrivateFile.h"

namespace vorn {

namespace {

constexpr const char* fallbackBaseName = "VORNED";

}  // namespace

std::string emergencyCopyPath(const Text& saveName) {
  if (host::deviceNamed(saveName) != host::Device::none) return fallbackBaseName;
  std::string path = host::hostPath(saveName);
  // A host path of "/tmp/" becomes "/tmp/VORNED", an empty one just "VORNED".
  if (path.empty() || path.back() == '/') path += fallbackBaseName;
  return path;
}

std::size_t longestNameIn(const std::string& directory) { return host::longestNameIn(directory); }

std::string homeDirectory() {
  // A HOME that is set but empty counts as unset.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // The result is copied, since getpwuid may reuse its storage.
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "";
}

Status writeEmergencyCopy(const std::string& hostPath, TextParts text) {
  return host::writePrivateTextFile(hostPath, text);
}

void prepareCrashCopy(std::vector<std::string> names) {
  host::prepareCrashCopy(std::move(names));
}

void clearCrashCopy() { host::clearCrashCopy(); }

}  // namespace vorn
