#include "runtime/host/ReadWholeText.h"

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

// One read; 0 at the end, -1 on failure (errno says why).
ssize_t readSome(int fd, char* into, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, into, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// A byte after the text's end that a save would lose: anything but a line
// end or another Ctrl-Z.
bool holdsMore(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != ctrlZ) return true;
  }
  return false;
}

// The rest of the file after the Ctrl-Z, `already` bytes of it seen: counted
// (0 when none is worth keeping), not kept.
Result<std::uint64_t> countAfterCtrlZ(int fd, std::uint64_t already, bool more) {
  char block[64 * 1024];
  std::uint64_t after = already;
  for (;;) {
    ssize_t n = readSome(fd, block, sizeof block);
    if (n < 0) return Status::systemError(errno);
    if (n == 0) return more ? after : 0;
    after += static_cast<std::uint64_t>(n);
    more = more || holdsMore(block, static_cast<std::size_t>(n));
  }
}

// Reads into `read.text` (made longer when the file is longer than it was
// said to be), each block compacted as it comes, up to the end or a Ctrl-Z.
Status readAll(int fd, WholeText& read) {
  std::string& text = read.text;
  std::size_t kept = 0;
  for (;;) {
    if (kept == text.size()) text.resize(text.size() + std::max(readSize, text.size() / 2));
    ssize_t n = readSome(fd, text.data() + kept, std::min(readSize, text.size() - kept));
    if (n < 0) return Status::systemError(errno);
    if (n == 0) break;
    char* start = text.data() + kept;
    std::size_t size = static_cast<std::size_t>(n);
    const char* end = static_cast<const char*>(std::memchr(start, ctrlZ, size));
    std::size_t before = end ? static_cast<std::size_t>(end - start) : size;
    if (end) {
      std::size_t rest = size - before - 1;
      Result<std::uint64_t> after = countAfterCtrlZ(fd, rest, holdsMore(end + 1, rest));
      if (!after.ok()) return after.status();
      read.bytesAfterCtrlZ = *after;
    }
    kept += dropCarriageReturns(start, before);
    if (end) break;
  }
  text.resize(kept);
  return {};
}

}  // namespace

Result<WholeText> readWholeText(const std::string& hostPath, std::size_t room) {
  Result<int> fd = openRegularFile(hostPath);
  if (!fd.ok()) return fd.status();
  WholeText read;
  std::size_t expected = 0;
  if (Result<FileIdentity> file = identityOf(*fd); file.ok()) {
    read.file = *file;
    expected = file->size > 0 ? static_cast<std::size_t>(file->size) : 0;
  }
  // One byte more than the file's size: the read that finds the end needs room.
  read.text.reserve(expected + std::max<std::size_t>(room, 1));
  read.text.resize(expected + 1);
  Status whole = readAll(*fd, read);
  ::close(*fd);
  if (!whole.ok()) return whole;
  return read;
}

}  // namespace vorn::host
