#include "editor/EmergencySave.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "runtime/editor/EditText.h"
#include "runtime/host/HostNames.h"

namespace vorn {

namespace {

constexpr const char* emergencySuffix = ".save";
constexpr int numberedNames = 9;  // ".save1" to ".save9" after ".save"
// The name used when the save name is a device or has no file part.
constexpr const char* fallbackBaseName = "VORNED";

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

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
std::optional<std::string> writeBeside(const std::string& path, std::string_view bytes) {
  for (const std::string& name : emergencyNames(path)) {
    if (writeNewFile(name, bytes)) return name;
    if (errno != EEXIST) return std::nullopt;  // the directory itself refuses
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

std::string savedBytes(const Text& text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

std::vector<std::string> emergencyNames(const std::string& path) {
  std::vector<std::string> names = {path + emergencySuffix};
  for (int n = 1; n <= numberedNames; ++n)
    names.push_back(path + emergencySuffix + std::to_string(n));
  return names;
}

bool writeNewFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int writeError = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    writeError = errno;
  }
  if (!written) {
    ::unlink(path.c_str());
    errno = writeError;
  }
  return written;
}

std::optional<std::string> writeEmergencyFile(const std::string& path, const Text& text,
                                              const std::string& homeDirectory) {
  std::string bytes = savedBytes(text);
  if (std::optional<std::string> written = writeBeside(path, bytes)) return written;
  if (homeDirectory.empty()) return std::nullopt;
  return writeBeside(homeDirectory + "/" + baseName(path), bytes);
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
