#include "runtime/picker/DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "runtime/core/Texts.h"
#include "runtime/core/Utf8Locale.h"
#include "runtime/host/HostNames.h"
#include "runtime/host/HostPath.h"
#include "runtime/picker/MaskMatch.h"

namespace vorn {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using OpenDir = std::unique_ptr<DIR, DirCloser>;

// A directory that cannot be entered (searched) is no use to list: its files
// could not be opened by the name shown.
OpenDir openEnterable(const std::string& hostDirectory) {
  if (hostDirectory.empty() || ::access(hostDirectory.c_str(), X_OK) != 0) return nullptr;
  // opendir can still fail, as for an executable file that passed the access check; the null
  // result leads to the same fallback.
  return OpenDir(::opendir(hostDirectory.c_str()));
}

// The current directory; "." when the system cannot say which it is.
std::string currentDirectory() {
  Result<std::string> current = host::currentDirectory();
  return current.ok() ? *current : ".";
}

bool isPlainFile(DIR* dir, const dirent& entry) {
  if (entry.d_name[0] == '.') return false;
  if (entry.d_type == DT_REG) return true;
  // A link says nothing of its target and some file systems report DT_UNKNOWN, so both are settled
  // by fstatat, which follows links here; a dangling link fails and is left out.
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st;
  return ::fstatat(::dirfd(dir), entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// Case-insensitive order; names equal but for case by their bytes, so the
// order never depends on the order the directory hands them out.
void sortNames(std::vector<Text>& names) {
  std::vector<std::pair<Text, Text>> keyed;
  keyed.reserve(names.size());
  for (Text& name : names) keyed.emplace_back(toUpperCase(name), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  names.clear();
  for (auto& [key, name] : keyed) names.push_back(std::move(name));
}

}  // namespace

DirectoryListing listDirectory(const Text& directory, const Text& mask) {
  DirectoryListing listing;
  std::string hostDirectory = host::hostPath(directory);
  OpenDir dir = openEnterable(hostDirectory);
  if (dir) {
    if (hostDirectory.front() != '/') hostDirectory = currentDirectory() + "/" + hostDirectory;
  } else {
    hostDirectory = currentDirectory();
    dir = OpenDir(::opendir("."));
  }
  listing.shownDirectory = host::fromHost(hostDirectory);
  listing.charset = nameCharset();
  if (!dir) return listing;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!isPlainFile(dir.get(), *entry)) continue;
    Text name = host::fromHost(entry->d_name);
    if (matchesMask(name, mask)) listing.names.push_back(std::move(name));
  }
  sortNames(listing.names);
  return listing;
}

}  // namespace vorn
