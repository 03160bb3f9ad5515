#include "runtime/host/PrivateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "runtime/core/WriteAll.h"
#include "runtime/host/FileCopy.h"
#include "runtime/host/TextOutput.h"

namespace vorn::host {

namespace {

// The new file as a sink: finish() syncs and closes it; abandon(), a failed
// finish() and the destructor before finish() remove it.
class PrivateFile : public ByteSink {
 public:
  PrivateFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PrivateFile() override { abandon(); }

  Status send(std::string_view bytes) override { return writeAll(fd_, bytes); }
  Status sendFileBytes(int fd, std::uint64_t offset, std::uint64_t length) override {
    return appendFileBytes(fd, offset, length, fd_);
  }

  Status finish() override {
    Status done = ::fsync(fd_) == 0 ? Status() : Status::systemError(errno);
    if (::close(std::exchange(fd_, -1)) != 0 && done.ok()) done = Status::systemError(errno);
    if (!done.ok()) ::unlink(path_.c_str());
    return done;
  }

  void abandon() override {
    if (fd_ < 0) return;
    ::close(std::exchange(fd_, -1));
    ::unlink(path_.c_str());
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

Status writePrivateTextFile(const std::string& hostPath, TextParts text, LineEnds lineEnds) {
  int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Status::systemError(errno);
  TextOutput out(std::make_unique<PrivateFile>(fd, hostPath), lineEnds);
  // A refused write makes finish fail with its reason. A text held as pieces
  // keeps what cannot be read back as the screen shows it: the copy keeps
  // everything typed.
  if (text.pieces) {
    TextOutputWriter writer(out);
    if (Status written = text.pieces->writeTo(writer, lineEnds, true); !written.ok() && !out.failed()) {
      out.abandon();
      return written;
    }
  } else if (out.write(text.first)) {
    out.write(text.second);
  }
  return out.finish();
}

}  // namespace vorn::host
