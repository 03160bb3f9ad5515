#include "runtime/host/ReplacedFile.h"

#include <sys/stat.h>

#include <cerrno>

#include "runtime/host/HostFile.h"
#include "runtime/host/SafeReplace.h"

namespace vorn::host {

namespace {

class ReplacedFile : public ByteSink {
 public:
  explicit ReplacedFile(std::unique_ptr<SafeReplace> replace) : replace_(std::move(replace)) {}
  ~ReplacedFile() override { abandon(); }

  bool send(const char* data, std::size_t size, std::string& error) override {
    if (!replace_) {
      error = systemError(EBADF);
      return false;
    }
    return replace_->write(data, size, error);
  }
  bool finish(std::string& error) override {
    if (!replace_) return true;
    bool done = replace_->commit(error);
    if (!done) replace_->abandon();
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

// Replacing a directory, FIFO or device by a file would change what the name
// is, so only regular files (or new names) are written.
bool replaceable(const std::string& hostPath, std::string& error) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  error = S_ISDIR(st.st_mode) ? systemError(EISDIR) : "Not a regular file";
  return false;
}

}  // namespace

std::unique_ptr<ByteSink> replaceFile(const std::string& hostPath, std::string& error) {
  if (!usablePath(hostPath, error) || !replaceable(hostPath, error)) return nullptr;
  std::unique_ptr<SafeReplace> replace = SafeReplace::begin(hostPath, error);
  if (!replace) return nullptr;
  return std::make_unique<ReplacedFile>(std::move(replace));
}

}  // namespace vorn::host
