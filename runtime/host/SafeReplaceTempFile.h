#pragma once
// The files a save makes for itself, private (mode 0600, made with O_EXCL)
// and hidden, with names that say what they hold and whose save they are:
//   ".<name>.vorned-save-<tag>"  the new text, before it is the file's
//   ".<name>.vorned-old-<tag>"   a copy of the old text, while the file is
//                                written in place
// <name> is the file's own (shortened to fit); <tag> is 24 hex digits, 16
// from the file's full path (followed through links) and 8 random, the same
// for both files of one save. A kill leaves them beside the file or in
// TMPDIR; the next start over the file finds them by that name.
#include <string>
#include <vector>

#include "runtime/core/Status.h"
#include "runtime/host/SafeReplaceTarget.h"

namespace vorn::host {

enum class SaveFileKind { newText, oldText };

struct TempFile {
  int fd;  // open for reading and writing
  std::string directory;
  std::string path;
  std::string tag;
};

// A new such file in `directory` for a save of `target`. An empty `tag`
// gives the save a new one; a given one is the save's other file's.
Result<TempFile> createTempFile(const std::string& directory, const ReplaceTarget& target, SaveFileKind kind,
                                const std::string& tag = "");

// TMPDIR, else /tmp.
std::string tempDirectory();

// The places such files go: beside the file, then the temporary directory.
std::vector<std::string> tempFilePlaces(const ReplaceTarget& target);

// The files of saves of `target` in those places: regular files of our own
// under such a name, links and other users' files left alone.
struct SaveFile {
  SaveFileKind kind;
  std::string tag;
  std::string path;
};
std::vector<SaveFile> saveFilesOf(const ReplaceTarget& target);

}  // namespace vorn::host
