/*
 * Turns a typed name into a host path by walking its components from left to right, with the path
 * built so far as the directory for the next lookup. A component is tried exactly first, then
 * against a scan of that directory that ignores case. Once one has no entry, the rest is appended
 * without lookups. In a UTF-8 locale, valid UTF-8 names are brought to code page 437 before they
 * are compared, so that one byte stands for one letter.
 */
#include "runtime/host/HostNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "runtime/core/CodePage437.h"
#include "runtime/core/Utf8.h"
#include "runtime/core/Utf8Locale.h"

namespace vorn::host {

namespace {

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds byte by byte, so both names must already be in a one-byte character set.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (cp437::toUpper(static_cast<std::uint8_t>(a[i])) != cp437::toUpper(static_cast<std::uint8_t>(b[i])))
      return false;
  return true;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string toHost(std::string_view name) { return utf8Locale() ? utf8Name(name) : std::string(name); }

// A component in the form directory entries are compared in (fromHost's).
std::string asEntryLetters(std::string_view component) {
  return isValidUtf8(component) ? fromHost(component) : std::string(component);
}

bool entryExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links: a symbolic link whose target is gone still counts as an entry.
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `directory` (a host path, "" for the current one) whose name
// differs from `component` only in letter case; the first in
// sorted order when there are several, so that the choice is stable.
std::optional<std::string> entryMatching(const std::string& directory, std::string_view component) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return std::nullopt;
  std::string letters = asEntryLetters(component);
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(dir)) {
    if (sameLetters(fromHost(entry->d_name), letters)) matches.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  if (matches.empty()) return std::nullopt;
  // Byte order decides, not the order readdir gives: "README" wins over "Readme".
  return *std::min_element(matches.begin(), matches.end());
}

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    // Empty parts are skipped, so "a//b/" gives "a" and "b". The views point into `path`, which
    // must outlive them.
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

Device deviceNamed(std::string_view name) {
  std::string upper;
  for (char c : name) upper += asciiUpper(c);
  if (upper == "CON") return Device::console;
  if (upper == "PRN" || upper == "LPT1") return Device::printer;
  if (upper == "COM1") return Device::serial;
  return Device::none;
}

std::string hostPath(std::string_view name) {
  if (name.empty()) return {};
  std::string path;
  // The letter itself is dropped: "C:\DOS" and "C:DOS" both start at the root.
  if (name.size() >= 2 && name[1] == ':' && isDriveLetter(name[0])) {
    name.remove_prefix(2);
    path = "/";
  } else if (isSeparator(name[0])) {
    path = "/";
  }
  bool matching = true;  // until a component has no entry: the rest is new
  for (std::string_view component : components(name)) {
    std::string directory = path;
    if (!path.empty() && path.back() != '/') path += '/';
    std::string exact = toHost(component);
    if (matching && !entryExists(path + exact)) {
      std::optional<std::string> entry = entryMatching(directory, component);
      if (entry) {
        // The entry's own bytes go in unconverted, as the system knows it by them.
        path += *entry;
        continue;
      }
      // If "/docs" exists without a "new" in it, "\DOCS\New\A.TXT" becomes "/docs/New/A.TXT".
      matching = false;
    }
    path += exact;
  }
  // A trailing separator still asks for a directory.
  if (!name.empty() && isSeparator(name.back()) && path.back() != '/') path += '/';
  return path;
}

std::string fromHost(std::string_view hostName) {
  return utf8Locale() ? cp437::fromUtf8(hostName) : std::string(hostName);
}

std::string utf8Name(std::string_view name) {
  return isValidUtf8(name) ? std::string(name) : cp437::toUtf8AsGlyphs(name);
}

}  // namespace vorn::host
