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

  bool send(const char* data, std::size_t size, std::string& error) override {
    return (fd_ >= 0 || open(error)) && writeAll(fd_, data, size, error);
  }

 private:
  bool open(std::string& error) {
    fd_ = openWithoutWaiting(target_.path, O_WRONLY | O_APPEND | (target_.create ? O_CREAT : 0), error);
    if (fd_ >= 0) return true;
    if (error == systemError(ENOENT) && !target_.missingReason.empty()) error = target_.missingReason;
    return false;
  }

  AppendTarget target_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<ByteSink> appendTo(AppendTarget target) {
  return std::make_unique<AppendFile>(std::move(target));
}

}  // namespace vorn::host
