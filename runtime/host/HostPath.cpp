/*
 * Splits paths as plain text, without asking the system whether they exist, and asks it only for
 * the current directory.
 */
#include "runtime/host/HostPath.h"

#include <unistd.h>

#include <cerrno>

namespace vorn::host {

std::size_t nameStart(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string baseName(std::string_view path) { return std::string(path.substr(nameStart(path))); }

std::string directoryOf(std::string_view path) {
  std::size_t start = nameStart(path);
  if (start == 0) return ".";
  // "/a" gives "/", "a/b" gives "a": the slash is kept only for the root.
  return start == 1 ? "/" : std::string(path.substr(0, start - 1));
}

Result<std::string> currentDirectory() {
  std::string path(4096, '\0');
  while (!::getcwd(path.data(), path.size())) {
    // ERANGE means the buffer is too small, so it is doubled and tried again.
    if (errno != ERANGE) return Status::systemError(errno);
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

}  // namespace vorn::host
