#include "runtime/host/SafeReplaceTempFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace vorn::host {
namespace {

constexpr int attempts = 100;
constexpr std::size_t digestDigits = 16;
constexpr std::size_t randomDigits = 8;

std::uint64_t randomNumber() {
  std::uint64_t value = 0;
  if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == sizeof value) return value;
  // No entropy yet (early boot): unique enough with O_EXCL retrying.
  static std::uint64_t counter = 0;
  return (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(std::time(nullptr)) ^
         (++counter * 0x9e3779b97f4a7c15ULL);
}

// FNV-1a: the same digits for the same path in every run of every build.
std::uint64_t pathDigest(const std::string& path) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : path) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string hexDigits(std::uint64_t value, std::size_t digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return std::string(text + 16 - digits);
}

std::string digestOf(const ReplaceTarget& target) { return hexDigits(pathDigest(target.path), digestDigits); }

std::string newTag(const ReplaceTarget& target) {
  return digestOf(target) + hexDigits(randomNumber(), randomDigits);
}

std::string_view kindWord(SaveFileKind kind) {
  return kind == SaveFileKind::newText ? "vorned-save-" : "vorned-old-";
}

// ".<name>.", the name shortened so that the longest such file name fits.
std::string namePrefix(const ReplaceTarget& target) {
  std::size_t room = NAME_MAX - 2 - kindWord(SaveFileKind::newText).size() - digestDigits - randomDigits;
  return "." + target.name.substr(0, room) + ".";
}

std::string inDirectory(const std::string& directory, const std::string& name) {
  return (directory == "/" ? "" : directory) + "/" + name;
}

bool isTagOf(std::string_view tag, const ReplaceTarget& target) {
  return tag.size() == digestDigits + randomDigits && tag.starts_with(digestOf(target)) &&
         std::all_of(tag.begin(), tag.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The kind and tag of `entry` when it is named as a file of a save of `target`.
std::optional<SaveFile> saveFileNamed(std::string_view entry, const ReplaceTarget& target) {
  std::string prefix = namePrefix(target);
  if (!entry.starts_with(prefix)) return std::nullopt;
  std::string_view rest = entry.substr(prefix.size());
  for (SaveFileKind kind : {SaveFileKind::newText, SaveFileKind::oldText}) {
    if (!rest.starts_with(kindWord(kind))) continue;
    std::string_view tag = rest.substr(kindWord(kind).size());
    if (isTagOf(tag, target)) return SaveFile{kind, std::string(tag), ""};
  }
  return std::nullopt;
}

// Only a file we made can be one of ours: in a shared TMPDIR anyone may put
// a file under such a name.
bool isOurOwnFile(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

}  // namespace

Result<TempFile> createTempFile(const std::string& directory, const ReplaceTarget& target, SaveFileKind kind,
                                const std::string& tag) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::string tried = tag.empty() ? newTag(target) : tag;
    std::string path = inDirectory(directory, namePrefix(target) + std::string(kindWord(kind)) + tried);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) return TempFile{fd, directory, path, tried};
    if (errno != EEXIST || !tag.empty()) return Status::systemError(errno);
  }
  return Status::systemError(EEXIST);
}

std::string tempDirectory() {
  const char* given = std::getenv("TMPDIR");
  return given != nullptr && given[0] != '\0' ? given : "/tmp";
}

std::vector<std::string> tempFilePlaces(const ReplaceTarget& target) {
  std::string temp = tempDirectory();
  // Named another way, the same directory is still looked at once.
  if (char* real = ::realpath(temp.c_str(), nullptr)) {
    temp = real;
    std::free(real);
  }
  if (temp == target.directory) return {target.directory};
  return {target.directory, temp};
}

std::vector<SaveFile> saveFilesOf(const ReplaceTarget& target) {
  std::vector<SaveFile> found;
  for (const std::string& place : tempFilePlaces(target)) {
    DIR* directory = ::opendir(place.c_str());
    if (directory == nullptr) continue;
    while (const dirent* entry = ::readdir(directory)) {
      std::optional<SaveFile> file = saveFileNamed(entry->d_name, target);
      if (!file) continue;
      file->path = inDirectory(place, entry->d_name);
      if (isOurOwnFile(file->path)) found.push_back(*file);
    }
    ::closedir(directory);
  }
  return found;
}

}  // namespace vorn::host
