#include "runtime/host/SaveLeftovers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "runtime/host/FileCopy.h"
#include "runtime/host/HostFile.h"
#include "runtime/host/SafeReplaceTarget.h"
#include "runtime/host/SafeReplaceTempFile.h"

namespace vorn::host {

namespace {

// The two files of one save; either may be gone (empty).
struct SaveFiles {
  std::string oldText;
  std::string newText;
};

std::map<std::string, SaveFiles> byTag(const std::vector<SaveFile>& files) {
  std::map<std::string, SaveFiles> saves;
  for (const SaveFile& file : files) {
    SaveFiles& save = saves[file.tag];
    (file.kind == SaveFileKind::oldText ? save.oldText : save.newText) = file.path;
  }
  return saves;
}

// In the order a save removes them.
void removeSaveFiles(const SaveFiles& files) {
  for (const std::string* path : {&files.oldText, &files.newText})
    if (!path->empty()) ::unlink(path->c_str());
}

bool sameBytes(int one, int other) {
  struct stat oneStatus {}, otherStatus {};
  if (::fstat(one, &oneStatus) != 0 || ::fstat(other, &otherStatus) != 0) return false;
  if (oneStatus.st_size != otherStatus.st_size) return false;
  std::vector<char> oneBlock(1 << 16), otherBlock(1 << 16);
  for (off_t offset = 0;; offset += static_cast<off_t>(oneBlock.size())) {
    ssize_t n = readAt(one, oneBlock.data(), oneBlock.size(), static_cast<std::uint64_t>(offset));
    if (n < 0 || readAt(other, otherBlock.data(), otherBlock.size(), static_cast<std::uint64_t>(offset)) != n)
      return false;
    if (std::memcmp(oneBlock.data(), otherBlock.data(), static_cast<std::size_t>(n)) != 0) return false;
    if (static_cast<std::size_t>(n) < oneBlock.size()) return true;
  }
}

// False too when either cannot be read.
bool sameContent(const std::string& onePath, const std::string& otherPath) {
  Result<int> one = openRegularFile(onePath);
  Result<int> other = openRegularFile(otherPath);
  bool same = one.ok() && other.ok() && sameBytes(*one, *other);
  if (one.ok()) ::close(*one);
  if (other.ok()) ::close(*other);
  return same;
}

// The file to write in place; made again if it went away since.
Result<int> openForPuttingBack(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return Status::systemError(errno);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return fd;
  ::close(fd);
  return Status::failure(notRegularFile);
}

}  // namespace

std::vector<CutSave> sortSaveLeftovers(const std::string& hostPath) {
  if (!usablePath(hostPath).ok()) return {};
  Result<ReplaceTarget> target = resolveReplaceTarget(hostPath);
  if (!target.ok()) return {};
  std::vector<CutSave> cut;
  for (const auto& [tag, files] : byTag(saveFilesOf(*target))) {
    // Either file alone: the save was killed before it touched the file (its
    // new text is made only once the old one is copied), or after the file
    // held a whole text again (the old text's copy is removed first). Both,
    // and the file holds one of them: it was not touched yet, or was written.
    bool partOfEach = !files.oldText.empty() && !files.newText.empty() &&
                      !sameContent(target->path, files.newText) && !sameContent(target->path, files.oldText);
    if (partOfEach) {
      cut.push_back({target->path, files.oldText, files.newText});
    } else {
      removeSaveFiles(files);
    }
  }
  return cut;
}

Status writeCutSaveText(const CutSave& save, CutSaveText text) {
  Result<int> from = openRegularFile(text == CutSaveText::oldText ? save.oldText : save.newText);
  if (!from.ok()) return from.status();
  Result<int> to = openForPuttingBack(save.file);
  struct stat fromStatus {};
  Status done = to.ok() ? Status() : to.status();
  if (done.ok() && ::fstat(*from, &fromStatus) != 0) done = Status::systemError(errno);
  if (done.ok()) done = replaceContent(*from, *to, fromStatus.st_size);
  ::close(*from);
  if (to.ok()) ::close(*to);
  if (done.ok()) removeSaveFiles({save.oldText, save.newText});
  return done;
}

}  // namespace vorn::host
