/*
 * Finds the real file behind a name by resolving the directory with realpath and following links
 * in the last component one at a time. The last component is handled by hand because realpath
 * fails on a missing file, while a save may be about to create it. Each round ends in a target, an
 * error or a new path to try.
 */
#include "runtime/host/SafeReplaceTarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

#include "runtime/host/HostPath.h"

namespace vorn::host {
namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int maxLinksFollowed = 40;

std::string joined(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

Result<std::string> linkText(const std::string& path) {
  std::string text(PATH_MAX, '\0');
  ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
  if (n < 0) return Status::systemError(errno);
  // readlink adds no terminator, so its count alone gives the length.
  text.resize(static_cast<std::size_t>(n));
  return text;
}

Result<std::string> realDirectory(const std::string& directory) {
  char* real = ::realpath(directory.c_str(), nullptr);
  if (real == nullptr) return Status::systemError(errno);
  std::string result(real);
  std::free(real);
  return result;
}

// "dir/", "." and ".." name no file of their own: say what they are.
Status namelessError(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return Status::systemError(errno);
  return Status::systemError(S_ISDIR(status.st_mode) ? EISDIR : ENOTDIR);
}

}  // namespace

Result<ReplaceTarget> resolveReplaceTarget(const std::string& hostPath) {
  std::string path = hostPath;
  // Up to 40 links are followed; the 41st round must find something other than a link, or the
  // result is ELOOP.
  for (int links = 0; links <= maxLinksFollowed; ++links) {
    std::string directory = directoryOf(path);
    std::string name = baseName(path);
    if (name.empty() || name == "." || name == "..") return namelessError(path);
    Result<std::string> real = realDirectory(directory);
    if (!real.ok()) return real.status();
    ReplaceTarget target{joined(*real, name), *real, name};
    if (::lstat(target.path.c_str(), &target.status) != 0) {
      // A missing last component is a valid target, returned with exists still false.
      if (errno != ENOENT) return Status::systemError(errno);
      return target;
    }
    if (S_ISDIR(target.status.st_mode)) return Status::systemError(EISDIR);
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return target;
    }
    Result<std::string> text = linkText(target.path);
    if (!text.ok()) return text.status();
    // Relative link text starts from the link's real directory: "../b/f" found in /srv/a becomes
    // "/srv/a/../b/f", which the next round resolves to /srv/b/f.
    path = !text->empty() && (*text)[0] == '/' ? *text : joined(*real, *text);
  }
  return Status::systemError(ELOOP);
}

}  // namespace vorn::host
