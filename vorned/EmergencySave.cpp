#include "vorned/EmergencySave.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "runtime/services/EmergencyCopy.h"

namespace vorn {

namespace {

constexpr const char* emergencySuffix = ".save";
// How much of a shortened name's end is kept: its extension and a little more.
constexpr std::size_t keptEnd = 16;

// The directory part of `path` with its slash, and the name after it.
std::size_t nameStart(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string baseName(const std::string& path) { return path.substr(nameStart(path)); }

// A byte that continues a UTF-8 character: no cut goes before it.
bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// `name` in at most `room` bytes: its start, a "~", and its last bytes.
std::string shortened(const std::string& name, std::size_t room) {
  if (name.size() <= room) return name;
  if (room < 2) return name.substr(0, room);
  std::size_t endSize = std::min(keptEnd, (room - 1) / 2);
  std::size_t startSize = room - 1 - endSize;
  while (startSize > 0 && continuesCharacter(name[startSize])) --startSize;
  std::size_t endFrom = name.size() - endSize;
  while (endFrom < name.size() && continuesCharacter(name[endFrom])) ++endFrom;
  return name.substr(0, startSize) + "~" + name.substr(endFrom);
}

// The first free emergency name of `path` that could be written.
std::optional<std::string> writeBeside(const std::string& path, TextParts text) {
  std::size_t start = nameStart(path);
  std::size_t longestName = longestNameIn(path.substr(0, start));
  for (unsigned number = 0;; ++number) {
    std::string name = emergencyName(path, number, longestName);
    Status written = writeEmergencyCopy(name, text);
    if (written.ok()) return name;
    if (written.errnum() != EEXIST) return std::nullopt;  // the directory itself refuses
  }
}

// A crash handler can neither count on without end nor tell why a name was
// refused: it tries the first few names of each place, beside the file, then
// in the home directory.
constexpr unsigned crashNamesEachPlace = 10;

std::vector<std::string> crashNames(const std::string& path, const std::string& home) {
  std::vector<std::string> places = {path};
  if (!home.empty()) places.push_back(home + "/" + baseName(path));
  std::vector<std::string> names;
  for (const std::string& place : places) {
    std::size_t longestName = longestNameIn(place.substr(0, nameStart(place)));
    for (unsigned number = 0; number < crashNamesEachPlace; ++number)
      names.push_back(emergencyName(place, number, longestName));
  }
  return names;
}

}  // namespace

std::string emergencyName(const std::string& path, unsigned number, std::size_t longestName) {
  std::string suffix = emergencySuffix;
  if (number > 0) suffix += std::to_string(number);
  std::size_t start = nameStart(path);
  std::size_t room = longestName > suffix.size() ? longestName - suffix.size() : 0;
  return path.substr(0, start) + shortened(path.substr(start), room) + suffix;
}

std::optional<std::string> writeEmergencyFile(const std::string& path, TextParts text,
                                              const std::string& homeDirectory) {
  if (std::optional<std::string> written = writeBeside(path, text)) return written;
  if (homeDirectory.empty()) return std::nullopt;
  return writeBeside(homeDirectory + "/" + baseName(path), text);
}

UnsavedTextKeeper::UnsavedTextKeeper(Text saveName) : saveName_(std::move(saveName)) {
  prepareCrashCopy(crashNames(emergencyCopyPath(saveName_), homeDirectory()));
}

UnsavedTextKeeper::~UnsavedTextKeeper() { clearCrashCopy(); }

void UnsavedTextKeeper::keep(TextParts text, bool changedNow) const {
  if (!changedNow) return;
  writeEmergencyFile(emergencyCopyPath(saveName_), text, homeDirectory());
}

}  // namespace vorn
