#include "runtime/host/FileTextSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/host/FileCopy.h"
#include "runtime/host/HostFile.h"
#include "runtime/host/SafeReplace.h"
#include "runtime/host/SafeReplaceTarget.h"
#include "runtime/host/SafeReplaceTempFile.h"

namespace vorn::host {

namespace {

constexpr char ctrlZ = 26;
const char* const changedReason = "The file was changed by another program while it was open";

// A sum of the bytes that any change of them changes with near certainty
// (it guards against accidents, not against an adversary): sixteen sums of
// every sixteenth word, mixed at the end, so that the multiplications of a
// block read between two keys need not wait for each other.
std::uint64_t checksumOf(const char* data, std::size_t size) {
  constexpr std::uint64_t mix = 0xff51afd7ed558ccdULL;
  auto step = [](std::uint64_t sum, std::uint64_t word) {
    sum = (sum ^ word) * mix;
    return sum ^ (sum >> 29);
  };
  constexpr std::size_t lanes = 16;
  std::uint64_t sums[lanes];
  for (std::size_t lane = 0; lane < lanes; ++lane) sums[lane] = (0x9e3779b97f4a7c15ULL + lane) ^ size;
  std::size_t i = 0;
  for (; i + sizeof sums <= size; i += sizeof sums) {
    std::uint64_t words[lanes];
    std::memcpy(words, data + i, sizeof words);
    for (std::size_t lane = 0; lane < lanes; ++lane) sums[lane] = step(sums[lane], words[lane]);
  }
  std::uint64_t sum = sums[0];
  for (std::size_t lane = 1; lane < lanes; ++lane) sum = step(sum, sums[lane]);
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    sum = step(sum, word);
  }
  std::uint64_t last = 0;
  std::memcpy(&last, data + i, size - i);
  sum = (sum ^ last) * 0xc4ceb9fe1a85ec53ULL;
  return sum ^ (sum >> 32);
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) { return a == b; }

// A private file no name leads to, for a copy of the text's bytes.
int privateCopyIn(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string path = directory + "/.vorned-text-XXXXXX";
  fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

}  // namespace

Result<std::unique_ptr<FileTextSource>> FileTextSource::open(const std::string& hostPath, std::size_t blockSize) {
  Result<int> fd = openRegularFile(hostPath);
  if (!fd.ok()) return fd.status();
  Result<FileIdentity> identity = identityOf(*fd);
  if (!identity.ok()) {
    ::close(*fd);
    return identity.status();
  }
  return std::make_unique<FileTextSource>(*fd, *identity, blockSize);
}

FileTextSource::FileTextSource(int fd, FileIdentity opened, std::size_t blockSize)
    : fd_(fd), opened_(opened), blockSize_(std::max<std::size_t>(blockSize, 1)) {
  // Room for a block and the byte after it, which tells whether a CR at its
  // end pairs with an LF.
  buffer_.resize(blockSize_ + 2);
  crashBuffer_.resize(blockSize_ + 2);
}

FileTextSource::~FileTextSource() { ::close(fd_); }

TextSource::Scanned FileTextSource::stop(Status why) {
  if (status_.ok()) status_ = std::move(why);
  return Scanned::stopped;
}

bool FileTextSource::unchanged() const {
  Result<FileIdentity> now = identityOf(fd_);
  return now.ok() && sameFile(*now, opened_);
}

TextSource::Scanned FileTextSource::scanBlock(std::string& text) {
  if (!status_.ok()) return Scanned::stopped;
  if (ended_) return Scanned::end;
  ssize_t n = readAt(fd_, buffer_.data(), blockSize_ + 1, scanned_);
  if (n < 0) return stop(Status::systemError(errno));
  // Read first, then looked at: bytes written meanwhile have changed the file's time.
  if (!unchanged()) return stop(Status::failure(changedReason));
  auto got = static_cast<std::size_t>(n);
  if (got == 0) {
    ended_ = true;
    return Scanned::end;
  }
  std::size_t length = std::min(got, blockSize_);
  // A CR LF pair is never cut: the LF comes into this block.
  if (got > blockSize_ && buffer_[blockSize_ - 1] == '\r' && buffer_[blockSize_] == '\n') length = blockSize_ + 1;
  const char* data = buffer_.data();
  const char* z = static_cast<const char*>(std::memchr(data, ctrlZ, length));
  std::size_t textBytes = z ? static_cast<std::size_t>(z - data) : length;
  Block block{scanned_, checksumOf(data, textBytes), static_cast<std::uint32_t>(textBytes), false, false};
  LineEndCounts before = ends_;
  text.assign(data, textBytes);
  text.resize(dropLineEndCarriageReturns(text.data(), text.size(), ends_));
  block.pairs = ends_.crlf > before.crlf;
  block.loneLineFeeds = ends_.lf > before.lf;
  blocks_.push_back(block);
  if (z) {
    ended_ = true;
    textEnd_ = scanned_ + textBytes;
    scanned_ = fileSize();
    lookPastCtrlZ(std::string_view(z + 1, got - textBytes - 1));
  } else {
    scanned_ += length;
  }
  return Scanned::block;
}

// Whether anything but line ends and Ctrl-Zs follows the Ctrl-Z, read until
// the first such byte (at once, nearly always) or the end.
void FileTextSource::lookPastCtrlZ(std::string_view rest) {
  std::uint64_t at = textEnd_ + 1 + rest.size();
  while (!holdsMoreThanLineEnds(rest)) {
    ssize_t n = readAt(fd_, buffer_.data(), blockSize_, at);
    if (n <= 0) return;
    rest = std::string_view(buffer_.data(), static_cast<std::size_t>(n));
    at += static_cast<std::uint64_t>(n);
  }
  moreAfterCtrlZ_ = true;
}

bool FileTextSource::readAgain(const Block& block, char* into) const {
  ssize_t n = readAt(fd_, into, block.fileLength, block.fileStart);
  return n == static_cast<ssize_t>(block.fileLength) && checksumOf(into, block.fileLength) == block.checksum;
}

Status FileTextSource::readBlock(std::size_t block, std::string& text) {
  const Block& b = blocks_.at(block);
  if (!readAgain(b, buffer_.data())) {
    if (status_.ok()) status_ = Status::failure(changedReason);
    return status_;
  }
  LineEndCounts counted;
  text.assign(buffer_.data(), b.fileLength);
  text.resize(dropLineEndCarriageReturns(text.data(), text.size(), counted));
  return {};
}

bool FileTextSource::readBlockForCrash(std::size_t block, std::string_view& text) const {
  if (block >= blocks_.size()) return false;
  const Block& b = blocks_[block];
  char* data = crashBuffer_.data();
  if (!readAgain(b, data)) return false;
  LineEndCounts counted;
  text = std::string_view(data, dropLineEndCarriageReturns(data, b.fileLength, counted));
  return true;
}

std::optional<FileRun> FileTextSource::blockAsWritten(std::size_t block, LineEnds form) const {
  const Block& b = blocks_.at(block);
  bool same = form == LineEnds::crlf ? !b.loneLineFeeds : !b.pairs;
  if (!same) return std::nullopt;
  return FileRun{fd_, b.fileStart, b.fileLength};
}

std::optional<LineEnds> FileTextSource::lineEnds() const { return lineEndsOf(ends_); }

// Only a save in place writes over the file's own bytes: a new file renamed
// over it leaves them to the descriptor held here.
Status FileTextSource::keepReadableThrough(const std::string& hostPath) {
  Result<ReplaceTarget> target = resolveReplaceTarget(hostPath);
  if (!target.ok() || !target->exists) return {};
  if (static_cast<std::uint64_t>(target->status.st_dev) != opened_.device ||
      static_cast<std::uint64_t>(target->status.st_ino) != opened_.inode || !writesInPlace(*target))
    return {};
  int copy = -1;
  for (const std::string& place : {tempDirectory(), target->directory}) {
    copy = privateCopyIn(place);
    if (copy >= 0) break;
  }
  if (copy < 0) return Status::systemError(errno);
  // TMPDIR is often on another file system: the copy is then read and written.
  Status copied = appendFileBytes(fd_, 0, fileSize(), copy);
  Result<FileIdentity> identity = identityOf(copy);
  if (copied.ok() && !identity.ok()) copied = identity.status();
  if (!copied.ok()) {
    ::close(copy);
    return copied;
  }
  ::close(fd_);
  fd_ = copy;
  opened_ = *identity;
  return {};
}

}  // namespace vorn::host
