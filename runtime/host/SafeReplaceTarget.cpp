#include "runtime/host/SafeReplaceTarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

#include <utility>

namespace vorn::host {
namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int maxLinksFollowed = 40;

std::pair<std::string, std::string> splitLast(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string joined(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

std::optional<std::string> linkText(const std::string& path, int& error) {
  std::string text(PATH_MAX, '\0');
  ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
  if (n < 0) {
    error = errno;
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::optional<std::string> realDirectory(const std::string& directory, int& error) {
  char* real = ::realpath(directory.c_str(), nullptr);
  if (real == nullptr) {
    error = errno;
    return std::nullopt;
  }
  std::string result(real);
  std::free(real);
  return result;
}

// "dir/", "." and ".." name no file of their own: say what they are.
int namelessError(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return errno;
  return S_ISDIR(status.st_mode) ? EISDIR : ENOTDIR;
}

}  // namespace

std::optional<ReplaceTarget> resolveReplaceTarget(const std::string& hostPath, int& error) {
  std::string path = hostPath;
  for (int links = 0; links <= maxLinksFollowed; ++links) {
    auto [directory, name] = splitLast(path);
    if (name.empty() || name == "." || name == "..") {
      error = namelessError(path);
      return std::nullopt;
    }
    auto real = realDirectory(directory, error);
    if (!real) return std::nullopt;
    ReplaceTarget target{joined(*real, name), *real, name};
    if (::lstat(target.path.c_str(), &target.status) != 0) {
      if (errno != ENOENT) {
        error = errno;
        return std::nullopt;
      }
      return target;
    }
    if (S_ISDIR(target.status.st_mode)) {
      error = EISDIR;
      return std::nullopt;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return target;
    }
    auto text = linkText(target.path, error);
    if (!text) return std::nullopt;
    path = !text->empty() && (*text)[0] == '/' ? *text : joined(*real, *text);
  }
  error = ELOOP;
  return std::nullopt;
}

}  // namespace vorn::host
