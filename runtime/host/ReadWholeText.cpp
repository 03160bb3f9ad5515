#include "runtime/host/ReadWholeText.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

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

}  // namespace

Result<WholeTextReader> WholeTextReader::open(const std::string& hostPath) {
  Result<int> fd = openRegularFile(hostPath);
  if (!fd.ok()) return fd.status();
  return WholeTextReader(*fd);
}

WholeTextReader::WholeTextReader(int fd) : fd_(fd) {
  if (Result<FileIdentity> file = identityOf(fd); file.ok()) file_ = *file;
}

WholeTextReader::~WholeTextReader() {
  if (fd_ >= 0) ::close(fd_);
}

WholeTextReader::WholeTextReader(WholeTextReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      file_(other.file_),
      consumed_(other.consumed_),
      finished_(other.finished_),
      ctrlZ_(other.ctrlZ_),
      afterCtrlZ_(other.afterCtrlZ_),
      moreAfterCtrlZ_(other.moreAfterCtrlZ_),
      ends_(other.ends_) {}

Status WholeTextReader::readStart(std::string& text, std::size_t room, std::uint64_t least) {
  std::size_t expected = file_ && file_->size > 0 ? static_cast<std::size_t>(file_->size) : 0;
  // One byte more than the file's size: the read that finds the end needs room.
  text.reserve(text.size() + expected + std::max<std::size_t>(room, 1));
  return readUntil(text, least);
}

Status WholeTextReader::readUntil(std::string& text, std::uint64_t least) {
  while (!finished_ && consumed_ < least) {
    std::size_t most = static_cast<std::size_t>(std::min<std::uint64_t>(readSize, least - consumed_));
    Status read = ctrlZ_ ? countBlockAfterCtrlZ(most) : readTextBlock(text, most);
    if (!read.ok()) return read;
  }
  if (finished_ && fd_ >= 0) {
    ::close(std::exchange(fd_, -1));
    finishText(text);
  }
  return {};
}

std::optional<LineEnds> WholeTextReader::lineEnds() const { return lineEndsOf(ends_); }

// A file that mixes the forms is saved with CR LF: none of its CRs is kept
// as text, or the next reading would take some for line ends.
void WholeTextReader::finishText(std::string& text) const {
  if (ends_.crlf > 0 && ends_.lf > 0) text.resize(dropCarriageReturns(text.data(), text.size()));
}

// A block onto the text, compacted as it comes, up to the end or a Ctrl-Z.
// The text grows a block at a time inside the storage sized for it (further
// only when the file is longer than it was said to be).
Status WholeTextReader::readTextBlock(std::string& text, std::size_t most) {
  std::size_t kept = text.size();
  std::size_t spare = text.capacity() - kept;
  text.resize(kept + (spare > 0 ? std::min(most, spare) : most));
  ssize_t n = readSome(fd_, text.data() + kept, text.size() - kept);
  if (n <= 0) {
    text.resize(kept);
    if (n < 0) return Status::systemError(errno);
    finished_ = true;
    return {};
  }
  consumed_ += static_cast<std::uint64_t>(n);
  char* start = text.data() + kept;
  std::size_t size = static_cast<std::size_t>(n);
  const char* end = static_cast<const char*>(std::memchr(start, ctrlZ, size));
  std::size_t before = end ? static_cast<std::size_t>(end - start) : size;
  if (end) {
    ctrlZ_ = true;
    afterCtrlZ_ = size - before - 1;
    moreAfterCtrlZ_ = holdsMoreThanLineEnds(std::string_view(end + 1, size - before - 1));
  }
  // A CR that ended the last block pairs with an LF that starts this one.
  // (It is no line end yet, so nothing of it was counted.)
  std::size_t from = kept > 0 && text[kept - 1] == '\r' ? kept - 1 : kept;
  text.resize(from + dropLineEndCarriageReturns(text.data() + from, kept + before - from, ends_));
  return {};
}

// A block of what follows the Ctrl-Z: counted, not kept.
Status WholeTextReader::countBlockAfterCtrlZ(std::size_t most) {
  char block[64 * 1024];
  ssize_t n = readSome(fd_, block, std::min(most, sizeof block));
  if (n < 0) return Status::systemError(errno);
  if (n == 0) {
    finished_ = true;
    return {};
  }
  consumed_ += static_cast<std::uint64_t>(n);
  afterCtrlZ_ += static_cast<std::uint64_t>(n);
  moreAfterCtrlZ_ = moreAfterCtrlZ_ || holdsMoreThanLineEnds(std::string_view(block, static_cast<std::size_t>(n)));
  return {};
}

}  // namespace vorn::host
