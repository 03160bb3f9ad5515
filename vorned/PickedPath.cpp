/*
 * Joins a directory and a name picked in it into paths to try in turn.
 */
#include "vorned/PickedPath.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vorn {

namespace {

// A root already ends in its separator; only these exact texts count.
constexpr std::array<std::string_view, 14> driveRoots = {
    "a:\\", "b:\\", "c:\\", "d:\\", "e:\\", "f:\\", "g:\\",
    "A:\\", "B:\\", "C:\\", "D:\\", "E:\\", "F:\\", "G:\\",
};

bool isDriveRoot(const Text& directory) {
  return std::find(driveRoots.begin(), driveRoots.end(), directory) != driveRoots.end();
}

}  // namespace

// "c:\work" and "A.TXT" give "c:\work\A.TXT", then "c:\workA.TXT"; "c:\" gives just "c:\A.TXT", as
// a second separator would double its own.
std::vector<Text> buildPickedPath(const Text& directory, const Text& pickedName) {
  if (directory.empty()) return {pickedName};
  std::vector<Text> candidates;
  if (!isDriveRoot(directory)) candidates.push_back(directory + "\\" + pickedName);
  candidates.push_back(directory + pickedName);
  return candidates;
}

}  // namespace vorn
