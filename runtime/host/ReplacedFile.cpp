/*
 * Adapts SafeReplace to the ByteSink interface: bytes sent go to a pending replacement that takes
 * effect only at finish(). Holding replace_ means the sink is still open; finish() and abandon()
 * both clear it, after which sends fail with EBADF. Destroying an unfinished sink abandons it.
 */
#include "runtime/host/ReplacedFile.h"

#include <cerrno>

#include "runtime/host/HostFile.h"
#include "runtime/host/SafeReplace.h"

namespace vorn::host {

namespace {

class ReplacedFile : public ByteSink {
 public:
  explicit ReplacedFile(std::unique_ptr<SafeReplace> replace) : replace_(std::move(replace)) {}
  ~ReplacedFile() override { abandon(); }

  Status send(std::string_view bytes) override {
    if (!replace_) return Status::systemError(EBADF);
    return replace_->write(bytes);
  }
  Status sendFileBytes(int fd, std::uint64_t offset, std::uint64_t length) override {
    if (!replace_) return Status::systemError(EBADF);
    return replace_->copyFrom(fd, offset, length);
  }
  Status finish() override {
    // After an earlier finish() or abandon() nothing is left to commit, so this returns success; a
    // failed commit is reported only once.
    if (!replace_) return {};
    Status done = replace_->commit();
    if (!done.ok()) replace_->abandon();
    replace_.reset();
    return done;
  }
  void abandon() override {
    if (replace_) replace_->abandon();
    replace_.reset();
  }

 private:
  std::unique_ptr<SafeReplace> replace_;
};

}  // namespace

Result<std::unique_ptr<ByteSink>> replaceFile(const std::string& hostPath) {
  if (Status usable = usablePath(hostPath); !usable.ok()) return usable;
  Result<std::unique_ptr<SafeReplace>> replace = SafeReplace::begin(hostPath);
  if (!replace.ok()) return replace.status();
  return std::unique_ptr<ByteSink>(std::make_unique<ReplacedFile>(std::move(*replace)));
}

}  // namespace vorn::host
