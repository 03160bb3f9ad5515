/*
 * Appends bytes to a path opened by the first send and kept open until the sink is destroyed, so a
 * failed open comes back as that send's result.
 */
#include "runtime/host/AppendFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/host/HostFile.h"

namespace vorn::host {

namespace {

class AppendFile : public ByteSink {
 public:
  explicit AppendFile(AppendTarget target) : target_(std::move(target)) {}
  ~AppendFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  Status send(std::string_view bytes) override {
    // A failed open leaves fd_ at -1, so the next send tries the open again.
    if (fd_ < 0) {
      if (Status opened = open(); !opened.ok()) return opened;
    }
    return sendAll(fd_, bytes);
  }

 private:
  Status open() {
    Result<int> fd = openForOutput(target_.path, O_WRONLY | O_APPEND | (target_.create ? O_CREAT : 0));
    if (fd.ok()) {
      fd_ = *fd;
      return {};
    }
    // Other errors, and ENOENT without a missingReason, keep the system's own reason.
    if (fd.status().errnum() == ENOENT && !target_.missingReason.empty())
      return Status::failure(target_.missingReason, ENOENT);
    return fd.status();
  }

  AppendTarget target_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<ByteSink> appendTo(AppendTarget target) {
  return std::make_unique<AppendFile>(std::move(target));
}

}  // namespace vorn::host
