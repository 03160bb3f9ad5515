#include "runtime/host/ReadWholeText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/host/HostFile.h"
#include "runtime/host/TextReader.h"

namespace vorn::host {

namespace {

constexpr char ctrlZ = 26;
// Each read is compacted while it is still in the cache.
constexpr std::size_t readSize = 256 * 1024;

// Reads into `text` from `kept` on, making it longer when the file is longer
// than it was said to be; the bytes kept, or the failure.
Result<std::size_t> readAll(int fd, std::string& text) {
  std::size_t kept = 0;
  for (;;) {
    if (kept == text.size()) text.resize(text.size() + std::max(readSize, text.size() / 2));
    ssize_t n = ::read(fd, text.data() + kept, std::min(readSize, text.size() - kept));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::systemError(errno);
    if (n == 0) return kept;
    char* start = text.data() + kept;
    std::size_t size = static_cast<std::size_t>(n);
    const void* end = std::memchr(start, ctrlZ, size);
    if (end) size = static_cast<std::size_t>(static_cast<const char*>(end) - start);
    kept += dropCarriageReturns(start, size);
    if (end) return kept;
  }
}

}  // namespace

Result<std::string> readWholeText(const std::string& hostPath, std::size_t room) {
  Result<int> fd = openRegularFile(hostPath);
  if (!fd.ok()) return fd.status();
  struct stat st;
  std::size_t expected = ::fstat(*fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::string text;
  // One byte more than the file's size: the read that finds the end needs room.
  text.reserve(expected + std::max<std::size_t>(room, 1));
  text.resize(expected + 1);
  Result<std::size_t> kept = readAll(*fd, text);
  ::close(*fd);
  if (!kept.ok()) return kept.status();
  text.resize(*kept);
  return text;
}

}  // namespace vorn::host
