#include "runtime/host/SafeReplace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "runtime/host/FileCopy.h"
#include "runtime/host/SafeReplaceTarget.h"
#include "runtime/host/SafeReplaceTempFile.h"

namespace vorn::host {
namespace {

std::string reason(int error) { return std::strerror(error); }

void closeQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

int syncDescriptor(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

// Makes a rename in `directory` durable. Some file systems cannot sync a
// directory and say so with EINVAL; there is nothing more to do there.
int syncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = syncDescriptor(fd);
  ::close(fd);
  return error == EINVAL ? 0 : error;
}

mode_t currentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool inOurGroups(gid_t group) {
  if (group == ::getegid()) return true;
  int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  count = ::getgroups(count, groups.data());
  for (int i = 0; i < count; ++i)
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  return false;
}

bool mayRestoreOwner(const struct stat& status) {
  if (::geteuid() == 0) return true;
  return status.st_uid == ::geteuid() && inOurGroups(status.st_gid);
}

// A new file renamed over the name would not be the file the name was:
// other links keep the old one, or it would lose its owner, or we may not
// put a new file there at all.
bool renameWouldChangeFile(const ReplaceTarget& target) {
  if (target.status.st_nlink > 1) return true;
  if (::faccessat(AT_FDCWD, target.directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return true;
  return !mayRestoreOwner(target.status);
}

std::string tempDirectory() {
  const char* directory = std::getenv("TMPDIR");
  return directory != nullptr && directory[0] != '\0' ? directory : "/tmp";
}

// Once a step fails the replacement is over; later calls give its reason.
class Replacement : public SafeReplace {
 protected:
  bool usable(std::string& error) const {
    if (!failure_.empty()) error = failure_;
    else if (finished_) error = reason(EBADF);
    return failure_.empty() && !finished_;
  }
  bool fail(const std::string& why, std::string& error) {
    failure_ = error = why;
    finished_ = true;
    return false;
  }

  std::string failure_;
  bool finished_ = false;
};

// The new content in a new file beside the old one, renamed over it.
class RenameReplace final : public Replacement {
 public:
  RenameReplace(ReplaceTarget target, int fd, std::string tempPath)
      : target_(std::move(target)), fd_(fd), tempPath_(std::move(tempPath)) {}
  ~RenameReplace() override { discard(); }

  bool write(const char* data, std::size_t size, std::string& error) override {
    if (!usable(error)) return false;
    if (int failure = writeAll(fd_, data, size)) return discardFailing(failure, error);
    return true;
  }

  bool commit(std::string& error) override {
    if (!usable(error)) return false;
    if (int failure = completeTemp()) return discardFailing(failure, error);
    if (::rename(tempPath_.c_str(), target_.path.c_str()) != 0) return discardFailing(errno, error);
    tempPath_.clear();
    closeQuietly(fd_);
    finished_ = true;
    // Replaced; a failure here means it may not survive a crash yet.
    if (int failure = syncDirectory(target_.directory)) return fail(reason(failure), error);
    return true;
  }

  void abandon() override {
    discard();
    finished_ = true;
  }

 private:
  // Owner first: a change of owner clears set-id bits and capabilities.
  int completeTemp() {
    if (!target_.exists) return ::fchmod(fd_, 0666 & ~currentUmask()) == 0 ? syncDescriptor(fd_) : errno;
    const struct stat& old = target_.status;
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) return errno;
    if (int failure = copyExtendedAttributes(target_.path, fd_)) return failure;
    if (::fchmod(fd_, old.st_mode & 07777) != 0) return errno;
    return syncDescriptor(fd_);
  }

  bool discardFailing(int failure, std::string& error) {
    discard();
    return fail(reason(failure), error);
  }

  void discard() {
    closeQuietly(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }

  ReplaceTarget target_;
  int fd_;
  std::string tempPath_;
};

// The file itself overwritten, its old content copied aside first and put
// back on failure. It is not cut at the start but to the new length at
// commit: putting the old content back then only rewrites blocks the file
// already has, so it cannot run out of room or over a size limit.
class InPlaceReplace final : public Replacement {
 public:
  InPlaceReplace(int fd, const struct stat& old, int backupFd, std::string backupPath)
      : fd_(fd), old_(old), backupFd_(backupFd), backupPath_(std::move(backupPath)) {}
  ~InPlaceReplace() override { abandon(); }

  bool write(const char* data, std::size_t size, std::string& error) override {
    if (!usable(error)) return false;
    if (int failure = writeAll(fd_, data, size)) return restoreFailing(failure, error);
    written_ += static_cast<off_t>(size);
    return true;
  }

  bool commit(std::string& error) override {
    if (!usable(error)) return false;
    if (::ftruncate(fd_, written_) != 0) return restoreFailing(errno, error);
    if (int failure = syncDescriptor(fd_)) return restoreFailing(failure, error);
    closeQuietly(fd_);
    dropBackup();
    finished_ = true;
    return true;
  }

  void abandon() override {
    if (!finished_) restore();
    finished_ = true;
  }

 private:
  bool restoreFailing(int failure, std::string& error) {
    std::string why = reason(failure);
    if (int lost = restore())
      why += "; the old content could not be put back (" + reason(lost) + ") and is kept in " + backupPath_;
    return fail(why, error);
  }

  // The old bytes, length and times back; the copy is kept if that fails.
  int restore() {
    int failure = copyContent(backupFd_, fd_, old_.st_size);
    if (failure == 0 && ::ftruncate(fd_, old_.st_size) != 0) failure = errno;
    if (failure == 0) failure = syncDescriptor(fd_);
    if (failure == 0) {
      const struct timespec times[2] = {old_.st_atim, old_.st_mtim};
      ::futimens(fd_, times);
    }
    closeQuietly(fd_);
    if (failure == 0) dropBackup();
    else closeQuietly(backupFd_);
    return failure;
  }

  void dropBackup() {
    closeQuietly(backupFd_);
    ::unlink(backupPath_.c_str());
  }

  int fd_;
  struct stat old_;
  int backupFd_;
  std::string backupPath_;
  off_t written_ = 0;
};

// Not a regular file (a device, a pipe): written as it is; there is no old
// content to keep.
class DirectWrite final : public Replacement {
 public:
  explicit DirectWrite(int fd) : fd_(fd) {}
  ~DirectWrite() override { closeQuietly(fd_); }

  bool write(const char* data, std::size_t size, std::string& error) override {
    if (!usable(error)) return false;
    if (int failure = writeAll(fd_, data, size)) {
      closeQuietly(fd_);
      return fail(reason(failure), error);
    }
    return true;
  }

  bool commit(std::string& error) override {
    if (!usable(error)) return false;
    finished_ = true;
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) return fail(reason(errno), error);
    return true;
  }

  void abandon() override {
    closeQuietly(fd_);
    finished_ = true;
  }

 private:
  int fd_;
};

std::unique_ptr<SafeReplace> beginRename(const ReplaceTarget& target, int& error) {
  std::string tempPath;
  int fd = createTempFile(target.directory, target.name, tempPath, error);
  if (fd < 0) return nullptr;
  return std::make_unique<RenameReplace>(target, fd, tempPath);
}

// The copy of the old content, synced before the file may be touched.
int backUp(int fd, const ReplaceTarget& target, off_t size, std::string& backupPath, int& error) {
  int backup = createTempFile(target.directory, target.name, backupPath, error);
  if (backup < 0) backup = createTempFile(tempDirectory(), target.name, backupPath, error);
  if (backup < 0) return -1;
  error = copyContent(fd, backup, size);
  if (error == 0) error = syncDescriptor(backup);
  if (error == 0) return backup;
  ::close(backup);
  ::unlink(backupPath.c_str());
  return -1;
}

std::unique_ptr<SafeReplace> beginInPlace(const ReplaceTarget& target, int& error) {
  int fd = ::open(target.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  struct stat old {};
  if (fd < 0 || ::fstat(fd, &old) != 0) {
    error = errno;
    closeQuietly(fd);
    return nullptr;
  }
  std::string backupPath;
  int backup = backUp(fd, target, old.st_size, backupPath, error);
  if (backup < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<InPlaceReplace>(fd, old, backup, backupPath);
}

std::unique_ptr<SafeReplace> beginDirect(const ReplaceTarget& target, int& error) {
  int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  return std::make_unique<DirectWrite>(fd);
}

std::unique_ptr<SafeReplace> beginFor(const ReplaceTarget& target, int& error) {
  if (!target.exists) return beginRename(target, error);
  if (!S_ISREG(target.status.st_mode)) return beginDirect(target, error);
  // A file we may not write stays as it is, even where a rename could replace it.
  if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
    error = errno;
    return nullptr;
  }
  return renameWouldChangeFile(target) ? beginInPlace(target, error) : beginRename(target, error);
}

}  // namespace

std::unique_ptr<SafeReplace> SafeReplace::begin(const std::string& hostPath, std::string& error) {
  int failure = 0;
  std::unique_ptr<SafeReplace> replacement;
  if (auto target = resolveReplaceTarget(hostPath, failure)) replacement = beginFor(*target, failure);
  if (!replacement) error = reason(failure);
  return replacement;
}

}  // namespace vorn::host
