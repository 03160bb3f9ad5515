#include "runtime/host/SafeReplace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "runtime/core/WriteAll.h"
#include "runtime/host/FileCopy.h"
#include "runtime/host/HostFile.h"
#include "runtime/host/SafeReplaceTarget.h"
#include "runtime/host/SafeReplaceTempFile.h"
#include "runtime/host/SaveStep.h"

namespace vorn::host {
namespace {

void closeQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The outcome of a system call that sets errno when it returns non-zero.
Status checked(int returned) { return returned == 0 ? Status() : Status::systemError(errno); }

Status syncDescriptor(int fd) { return checked(::fsync(fd)); }

// Makes a rename in `directory` durable. Some file systems cannot sync a
// directory and say so with EINVAL; there is nothing more to do there.
Status syncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::systemError(errno);
  Status synced = syncDescriptor(fd);
  ::close(fd);
  return synced.errnum() == EINVAL ? Status() : synced;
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

}  // namespace

// A new file renamed over the name would not be the file the name was:
// other links keep the old one, or it would lose its owner, or we may not
// put a new file there at all.
bool writesInPlace(const ReplaceTarget& target) {
  if (target.status.st_nlink > 1) return true;
  if (::faccessat(AT_FDCWD, target.directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return true;
  return !mayRestoreOwner(target.status);
}

namespace {

// Once a step fails the replacement is over; later calls give its reason.
class Replacement : public SafeReplace {
 protected:
  Status usable() const {
    if (!failure_.ok()) return failure_;
    return finished_ ? Status::systemError(EBADF) : Status();
  }
  Status fail(Status why) {
    failure_ = std::move(why);
    finished_ = true;
    return failure_;
  }

  Status failure_;
  bool finished_ = false;
};

// The new content in a new file beside the old one, renamed over it.
class RenameReplace final : public Replacement {
 public:
  RenameReplace(ReplaceTarget target, int fd, std::string tempPath)
      : target_(std::move(target)), fd_(fd), tempPath_(std::move(tempPath)) {}
  ~RenameReplace() override { discard(); }

  Status write(std::string_view bytes) override {
    if (Status ready = usable(); !ready.ok()) return ready;
    if (Status written = writeAll(fd_, bytes); !written.ok()) return discardFailing(written);
    written_ += bytes.size();
    saveStepReached(SaveStep::writingNewText, written_);
    return {};
  }

  Status copyFrom(int fd, std::uint64_t offset, std::uint64_t length) override {
    if (Status ready = usable(); !ready.ok()) return ready;
    if (Status copied = appendFileBytes(fd, offset, length, fd_); !copied.ok()) return discardFailing(copied);
    written_ += length;
    saveStepReached(SaveStep::writingNewText, written_);
    return {};
  }

  Status commit() override {
    if (Status ready = usable(); !ready.ok()) return ready;
    if (Status completed = completeTemp(); !completed.ok()) return discardFailing(completed);
    saveStepReached(SaveStep::newTextSynced, written_);
    if (Status renamed = checked(::rename(tempPath_.c_str(), target_.path.c_str())); !renamed.ok())
      return discardFailing(renamed);
    tempPath_.clear();
    closeQuietly(fd_);
    finished_ = true;
    // Replaced; a failure here means it may not survive a crash yet.
    if (Status synced = syncDirectory(target_.directory); !synced.ok()) return fail(synced);
    return {};
  }

  void abandon() override {
    discard();
    finished_ = true;
  }

 private:
  // Owner first: a change of owner clears set-id bits and capabilities.
  Status completeTemp() {
    if (!target_.exists) {
      Status permitted = checked(::fchmod(fd_, 0666 & ~currentUmask()));
      return permitted.ok() ? syncDescriptor(fd_) : permitted;
    }
    const struct stat& old = target_.status;
    if (Status owned = checked(::fchown(fd_, old.st_uid, old.st_gid)); !owned.ok()) return owned;
    if (Status copied = copyExtendedAttributes(target_.path, fd_); !copied.ok()) return copied;
    if (Status permitted = checked(::fchmod(fd_, old.st_mode & 07777)); !permitted.ok()) return permitted;
    return syncDescriptor(fd_);
  }

  Status discardFailing(Status failure) {
    discard();
    return fail(std::move(failure));
  }

  void discard() {
    closeQuietly(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }

  ReplaceTarget target_;
  int fd_;
  std::string tempPath_;
  std::uint64_t written_ = 0;
};

// The file itself overwritten, and only once the new text is whole in a
// file of its own. Until the file holds the new text, synced, both texts lie
// whole and synced in the save's two files (beside it, or in TMPDIR), so
// that a kill at any point leaves the file with the old text, the new one,
// or part of each with both kept for the next start to offer.
class InPlaceReplace final : public Replacement {
 public:
  InPlaceReplace(int fd, const struct stat& old, TempFile oldText, TempFile newText)
      : fd_(fd), old_(old), oldText_(std::move(oldText)), newText_(std::move(newText)) {}
  ~InPlaceReplace() override { abandon(); }

  Status write(std::string_view bytes) override {
    if (Status ready = usable(); !ready.ok()) return ready;
    if (Status written = writeAll(newText_.fd, bytes); !written.ok()) return dropCopiesFailing(written);
    written_ += static_cast<off_t>(bytes.size());
    saveStepReached(SaveStep::writingNewText, static_cast<std::uint64_t>(written_));
    return {};
  }

  Status copyFrom(int fd, std::uint64_t offset, std::uint64_t length) override {
    if (Status ready = usable(); !ready.ok()) return ready;
    if (Status copied = appendFileBytes(fd, offset, length, newText_.fd); !copied.ok())
      return dropCopiesFailing(copied);
    written_ += static_cast<off_t>(length);
    saveStepReached(SaveStep::writingNewText, static_cast<std::uint64_t>(written_));
    return {};
  }

  Status commit() override {
    if (Status ready = usable(); !ready.ok()) return ready;
    // Both texts on the disk, under their names, before the file is touched.
    Status synced = syncDescriptor(newText_.fd);
    if (synced.ok()) synced = syncDirectory(newText_.directory);
    if (!synced.ok()) return dropCopiesFailing(synced);
    saveStepReached(SaveStep::newTextSynced, static_cast<std::uint64_t>(written_));
    Status copied = replaceContent(newText_.fd, fd_, written_, [](off_t copiedSoFar) {
      saveStepReached(SaveStep::copyingNewText, static_cast<std::uint64_t>(copiedSoFar));
    });
    if (!copied.ok()) return putBackFailing(copied);
    saveStepReached(SaveStep::fileWritten, static_cast<std::uint64_t>(written_));
    dropCopies();
    finished_ = true;
    return {};
  }

  // Before commit the file is as it was.
  void abandon() override {
    if (!finished_) dropCopies();
    finished_ = true;
  }

 private:
  // The old bytes, length and times back; both texts are kept if that fails.
  Status putBackFailing(const Status& failure) {
    Status restored = replaceContent(oldText_.fd, fd_, old_.st_size);
    if (restored.ok()) {
      const struct timespec times[2] = {old_.st_atim, old_.st_mtim};
      ::futimens(fd_, times);
      return dropCopiesFailing(failure);
    }
    closeAll();
    return fail(Status::failure(failure.reason() + "; the old content could not be put back (" +
                                    restored.reason() + ") and is kept in " + oldText_.path,
                                failure.errnum()));
  }

  Status dropCopiesFailing(Status failure) {
    dropCopies();
    return fail(std::move(failure));
  }

  // The old text's copy goes first: a new text found without it at the next
  // start is then always one whose file holds a whole text.
  void dropCopies() {
    closeAll();
    for (const TempFile* copy : {&oldText_, &newText_}) ::unlink(copy->path.c_str());
  }

  void closeAll() {
    closeQuietly(fd_);
    closeQuietly(oldText_.fd);
    closeQuietly(newText_.fd);
  }

  int fd_;
  struct stat old_;
  TempFile oldText_;
  TempFile newText_;
  off_t written_ = 0;
};

Result<std::unique_ptr<SafeReplace>> beginRename(const ReplaceTarget& target) {
  Result<TempFile> temp = createTempFile(target.directory, target, SaveFileKind::newText);
  if (!temp.ok()) return temp.status();
  return std::unique_ptr<SafeReplace>(std::make_unique<RenameReplace>(target, temp->fd, temp->path));
}

void dropTempFile(const TempFile& file) {
  ::close(file.fd);
  ::unlink(file.path.c_str());
}

// The copy of the old content, synced before the file may be touched, in
// the first place that takes it.
Result<TempFile> copyOfOldText(int fd, const ReplaceTarget& target, off_t size) {
  Status refused = Status::systemError(ENOENT);
  for (const std::string& place : tempFilePlaces(target)) {
    Result<TempFile> copy = createTempFile(place, target, SaveFileKind::oldText);
    if (!copy.ok()) {
      refused = copy.status();
      continue;
    }
    Status copied = copyContent(fd, copy->fd, size, [](off_t copiedSoFar) {
      saveStepReached(SaveStep::copyingOldText, static_cast<std::uint64_t>(copiedSoFar));
    });
    if (copied.ok()) copied = syncDescriptor(copy->fd);
    if (copied.ok()) return copy;
    dropTempFile(*copy);
    return copied;
  }
  return refused;
}

Result<std::unique_ptr<SafeReplace>> beginInPlace(const ReplaceTarget& target) {
  int fd = ::open(target.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  struct stat old {};
  if (fd < 0 || ::fstat(fd, &old) != 0) {
    Status failed = Status::systemError(errno);
    closeQuietly(fd);
    return failed;
  }
  Result<TempFile> oldText = copyOfOldText(fd, target, old.st_size);
  if (!oldText.ok()) {
    ::close(fd);
    return oldText.status();
  }
  // Beside its copy of the old text, under the same tag: the next start pairs them.
  Result<TempFile> newText = createTempFile(oldText->directory, target, SaveFileKind::newText, oldText->tag);
  if (!newText.ok()) {
    ::close(fd);
    dropTempFile(*oldText);
    return newText.status();
  }
  return std::unique_ptr<SafeReplace>(std::make_unique<InPlaceReplace>(fd, old, *oldText, *newText));
}

Result<std::unique_ptr<SafeReplace>> beginFor(const ReplaceTarget& target) {
  if (!target.exists) return beginRename(target);
  // Replacing a FIFO or device by a file would change what the name is.
  if (!S_ISREG(target.status.st_mode)) return Status::failure(notRegularFile);
  // A file we may not write stays as it is, even where a rename could replace it.
  if (Status writable = checked(::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS)); !writable.ok())
    return writable;
  return writesInPlace(target) ? beginInPlace(target) : beginRename(target);
}

}  // namespace

Result<std::unique_ptr<SafeReplace>> SafeReplace::begin(const std::string& hostPath) {
  Result<ReplaceTarget> target = resolveReplaceTarget(hostPath);
  if (!target.ok()) return target.status();
  return beginFor(*target);
}

}  // namespace vorn::host
