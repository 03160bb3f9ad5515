#include "editor/EmergencySave.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "runtime/editor/EditText.h"
#include "runtime/host/HostNames.h"
#include "runtime/host/PrivateFile.h"

namespace vorn {

namespace {

constexpr const char* emergencySuffix = ".save";
constexpr int numberedNames = 9;  // ".save1" to ".save9" after ".save"
// The name used when the save name is a device or has no file part.
constexpr const char* fallbackBaseName = "VORNED";

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "";
}

std::string baseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first free name of `path`'s emergency names that could be written.
std::optional<std::string> writeBeside(const std::string& path, const Text& text) {
  for (const std::string& name : emergencyNames(path)) {
    Status written = host::writePrivateTextFile(name, text);
    if (written.ok()) return name;
    if (written.errnum() != EEXIST) return std::nullopt;  // the directory itself refuses
  }
  return std::nullopt;
}

// Where the text of save name `saveName` is kept: the host path of the file.
std::string savedPath(const Text& saveName) {
  if (host::deviceNamed(saveName) != host::Device::none) return fallbackBaseName;
  std::string path = host::hostPath(saveName);
  if (path.empty() || path.back() == '/') path += fallbackBaseName;
  return path;
}

}  // namespace

std::vector<std::string> emergencyNames(const std::string& path) {
  std::vector<std::string> names = {path + emergencySuffix};
  for (int n = 1; n <= numberedNames; ++n)
    names.push_back(path + emergencySuffix + std::to_string(n));
  return names;
}

std::optional<std::string> writeEmergencyFile(const std::string& path, const Text& text,
                                              const std::string& homeDirectory) {
  if (std::optional<std::string> written = writeBeside(path, text)) return written;
  if (homeDirectory.empty()) return std::nullopt;
  return writeBeside(homeDirectory + "/" + baseName(path), text);
}

bool stopsFromOutside(const ProgramStop& stop) {
  return stop.reason == ProgramStop::Reason::signal ||
         stop.reason == ProgramStop::Reason::inputClosed;
}

UnsavedTextKeeper::UnsavedTextKeeper(Text loaded, Text saveName)
    : loaded_(std::move(loaded)), saveName_(std::move(saveName)) {}

void UnsavedTextKeeper::keep(const Text& text) const {
  if (text == loaded_) return;
  writeEmergencyFile(savedPath(saveName_), text, homeDirectory());
}

}  // namespace vorn
