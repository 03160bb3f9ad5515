#include "runtime/host/CrashCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn::host {

namespace {

std::vector<std::string> crashNames;
std::string_view crashOriginal;
CrashSource crashSource;

bool sameText(const TextPieces& text, std::string_view original) {
  if (text.first.size() + text.second.size() != original.size()) return false;
  return std::memcmp(text.first.data(), original.data(), text.first.size()) == 0 &&
         std::memcmp(text.second.data(), original.data() + text.first.size(), text.second.size()) == 0;
}

bool writeWhole(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Text mode through a buffer on the stack.
bool writeTextMode(int fd, const TextPieces& text) {
  char out[8192];
  std::size_t used = 0;
  for (std::string_view piece : {text.first, text.second}) {
    for (char c : piece) {
      if (used + 2 > sizeof out) {
        if (!writeWhole(fd, out, used)) return false;
        used = 0;
      }
      if (c == '\n') out[used++] = '\r';
      out[used++] = c;
    }
  }
  return writeWhole(fd, out, used);
}

}  // namespace

void prepareCrashCopy(std::vector<std::string> names, std::string_view original) {
  crashNames = std::move(names);
  crashOriginal = original;
}

void setCrashSource(CrashSource source) { crashSource = source; }

void clearCrashCopy() {
  crashSource = {};
  crashNames.clear();
  crashOriginal = {};
}

void writeCrashCopy() {
  if (!crashSource.pieces) return;
  TextPieces text = crashSource.pieces(crashSource.owner);
  if (sameText(text, crashOriginal)) return;
  for (const std::string& name : crashNames) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) continue;  // taken, or the directory refuses: the next name
    bool written = writeTextMode(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (written) return;
    ::unlink(name.c_str());
  }
}

}  // namespace vorn::host
