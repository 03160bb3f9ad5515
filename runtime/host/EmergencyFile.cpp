/*
 * Works out where a copy of an unsaved text may go and, when asked, writes it there. A save name
 * becomes a host path, and that path with a counter gives candidate names cut to what the
 * directory accepts. The same naming serves two uses: writing at once, moving on while a name is
 * taken, and listing a fixed number of names ahead of a crash.
 */
#include "runtime/host/EmergencyFile.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "runtime/core/Utf8.h"
#include "runtime/host/HostFile.h"
#include "runtime/host/HostNames.h"
#include "runtime/host/HostPath.h"
#include "runtime/host/PrivateFile.h"

namespace vorn::host {

namespace {

constexpr const char* fallbackBaseName = "VORNED";
constexpr const char* emergencySuffix = ".save";
// How much of a shortened name's end is kept: its extension and a little more.
constexpr std::size_t keptEnd = 16;
constexpr unsigned crashNamesEachPlace = 10;

// `name` in at most `room` bytes: its start, a "~", and its last bytes.
std::string shortened(const std::string& name, std::size_t room) {
  if (name.size() <= room) return name;
  if (room < 2) return name.substr(0, room);
  // With 250 bytes of room the end gets 16 and the start 233, which with the "~" makes 250; with
  // 10 bytes they get 4 and 5. The loops below only shrink these parts, moving off a split
  // character, so the result never exceeds the room.
  std::size_t endSize = std::min(keptEnd, (room - 1) / 2);
  std::size_t startSize = room - 1 - endSize;
  while (startSize > 0 && isUtf8Continuation(name[startSize])) --startSize;
  std::size_t endFrom = name.size() - endSize;
  while (endFrom < name.size() && isUtf8Continuation(name[endFrom])) ++endFrom;
  return name.substr(0, startSize) + "~" + name.substr(endFrom);
}

// The first free emergency name of `path` that could be written.
Result<std::string> writeBeside(const std::string& path, TextParts text, LineEnds lineEnds) {
  std::size_t longestName = longestNameIn(path.substr(0, nameStart(path)));
  for (unsigned number = 0;; ++number) {
    std::string name = emergencyName(path, number, longestName);
    Status written = writePrivateTextFile(name, text, lineEnds);
    if (written.ok()) return name;
    if (written.errnum() != EEXIST) return written;  // the directory itself refuses
  }
}

}  // namespace

std::string emergencyCopyPath(const Text& saveName) {
  if (deviceNamed(saveName) != Device::none) return fallbackBaseName;
  std::string path = hostPath(saveName);
  if (path.empty() || path.back() == '/') path += fallbackBaseName;
  return path;
}

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // The directory is copied into the returned string at once, because getpwuid's record may be
  // overwritten by a later call.
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "";
}

std::string emergencyName(const std::string& path, unsigned number, std::size_t longestName) {
  std::string suffix = emergencySuffix;
  if (number > 0) suffix += std::to_string(number);
  std::size_t start = nameStart(path);
  // Both sizes are unsigned, so a plain subtraction could wrap round. The room is worked out anew
  // for each number: with 255 bytes, ".save" leaves 250 and ".save12" leaves 248.
  std::size_t room = longestName > suffix.size() ? longestName - suffix.size() : 0;
  return path.substr(0, start) + shortened(path.substr(start), room) + suffix;
}

Result<std::string> writeEmergencyFile(const std::string& path, TextParts text, LineEnds lineEnds,
                                       const std::string& homeDirectory) {
  Result<std::string> beside = writeBeside(path, text, lineEnds);
  if (beside.ok() || homeDirectory.empty()) return beside;
  // Starts again from the full base name, since the home directory may accept longer names than
  // the first place.
  return writeBeside(homeDirectory + "/" + baseName(path), text, lineEnds);
}

std::vector<std::string> crashCopyNames(const std::string& path, const std::string& homeDirectory) {
  std::vector<std::string> places = {path};
  if (!homeDirectory.empty()) places.push_back(homeDirectory + "/" + baseName(path));
  std::vector<std::string> names;
  for (const std::string& place : places) {
    std::size_t longestName = longestNameIn(place.substr(0, nameStart(place)));
    for (unsigned number = 0; number < crashNamesEachPlace; ++number)
      names.push_back(emergencyName(place, number, longestName));
  }
  return names;
}

}  // namespace vorn::host
