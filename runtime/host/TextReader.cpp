/*
 * Reads a descriptor block by block, drops the CRs as they come in and finds lines in the held
 * bytes. The header's readLineView serves a whole held line itself and leaves the other cases to
 * nextPiece, which calls fill for more. All reads consume the same held range from its front, and
 * fill may move that range, which is why a view lasts only until the next read. The free functions
 * at the top work in place on memory they are given.
 */
#include "runtime/host/TextReader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/core/ByteCount.h"
#include "runtime/core/DescriptorWait.h"
#include "runtime/host/HostFile.h"

namespace vorn::host {

// Closes the gaps in one forward pass: "a\rb\r\rc" becomes "abc", and 3 is returned. Bytes past
// the new size are left as they were. The runs can overlap their targets, hence memmove.
std::size_t dropCarriageReturns(char* data, std::size_t size) {
  char* end = data + size;
  char* out = static_cast<char*>(std::memchr(data, '\r', size));
  if (!out) return size;
  const char* in = out + 1;
  while (in < end) {
    const char* cr = static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
    const char* stop = cr ? cr : end;
    std::size_t run = static_cast<std::size_t>(stop - in);
    std::memmove(out, in, run);
    out += run;
    in = stop + 1;
  }
  return static_cast<std::size_t>(out - data);
}

std::optional<LineEnds> lineEndsOf(const LineEndCounts& counts) {
  if (counts.crlf > 0) return LineEnds::crlf;
  if (counts.lf > 0) return LineEnds::lf;
  return std::nullopt;
}

std::size_t dropLineEndCarriageReturns(char* data, std::size_t size, LineEndCounts& counts) {
  char* end = data + size;
  char* in = static_cast<char*>(std::memchr(data, '\r', size));
  // Up to the first CR every line ends in LF alone, and no byte moves.
  counts.lf += countByteIn(data, static_cast<std::size_t>((in ? in : end) - data), '\n');
  if (!in) return size;
  char* out = in;
  while (in < end) {
    const char* lf = static_cast<const char*>(std::memchr(in, '\n', static_cast<std::size_t>(end - in)));
    std::size_t run = static_cast<std::size_t>((lf ? lf : end) - in);
    // Only the CR right before the LF goes: "a\r\r\nb" becomes "a\r\nb" and counts as one CR LF. A
    // CR that is the last byte of `data` is kept as text, so a CR LF must not be split between two
    // calls.
    bool paired = lf && run > 0 && in[run - 1] == '\r';
    std::size_t kept = paired ? run - 1 : run;
    std::memmove(out, in, kept);
    out += kept;
    if (!lf) break;
    *out++ = '\n';
    ++(paired ? counts.crlf : counts.lf);
    in += run + 1;
  }
  return static_cast<std::size_t>(out - data);
}

bool holdsMoreThanLineEnds(std::string_view bytes) {
  constexpr char ctrlZ = 26;
  for (char c : bytes) {
    if (c != '\r' && c != '\n' && c != ctrlZ) return true;
  }
  return false;
}

TextReader::TextReader(int fd, std::size_t blockSize)
    : fd_(fd), buffer_(new char[blockSize + 1]), capacity_(blockSize) {
  // The extra byte beyond capacity_ is for this 0, which must be there before the first
  // readLineView scans the still empty buffer.
  buffer_[end_] = '\0';
}

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::unique_ptr<TextReader>> TextReader::openFile(const std::string& hostPath) {
  Result<int> fd = openRegularFile(hostPath);
  if (!fd.ok()) return fd.status();
  return std::make_unique<TextReader>(*fd);
}

Result<std::unique_ptr<TextReader>> TextReader::openStandardInput() {
  Result<int> fd = host::openStandardInput();
  if (!fd.ok()) return fd.status();
  auto reader = std::make_unique<TextReader>(*fd);
  reader->waitsForData_ = true;
  return reader;
}

// Reads more bytes behind the held ones (moving them to the front first);
// false at the end of the data.
bool TextReader::fill() {
  bool more = fillBlock();
  buffer_[end_] = '\0';  // where readLineView's scan stops
  return more;
}

bool TextReader::fillBlock() {
  // The end is final: after an end of file or an error the descriptor is not read again.
  if (ended_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Goes round again when a read brought nothing but CRs, so that true is not returned for a read
  // that added no byte.
  while (end_ < capacity_) {
    // A program that is ending reads nothing more.
    if (waitsForData_ && !waitForDescriptor(fd_, POLLIN)) {
      ended_ = true;
      return false;
    }
    ssize_t n = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) status_ = Status::systemError(errno);
      ended_ = true;
      return false;
    }
    // Only the new bytes are looked at; those held before have already lost their CRs.
    std::size_t kept = dropCarriageReturns(buffer_.get() + end_, static_cast<std::size_t>(n));
    end_ += kept;
    if (kept > 0) return true;
  }
  // Reached only with a block already full, where nothing is added. The callers here ask only when
  // there is room: nextPiece hands out a full block first, the others hold nothing.
  return true;
}

// With a block of 4, "abcdef\n" comes as "abcd" with lineEnds false, then "ef" with lineEnds true.
// A fill that fails may still have moved the held bytes, so the last branch works out their start
// anew instead of using `from`.
bool TextReader::nextPiece(LineView& piece) {
  std::size_t scanned = 0;  // held bytes already known to hold no LF
  for (;;) {
    const char* from = buffer_.get() + begin_;
    std::size_t held = end_ - begin_;
    auto* lf = static_cast<const char*>(std::memchr(from + scanned, '\n', held - scanned));
    if (lf) {
      piece.text = std::string_view(from, static_cast<std::size_t>(lf - from));
      begin_ += piece.text.size() + 1;
      piece.lineEnds = true;
    } else if (held == capacity_) {
      piece.text = std::string_view(from, held);  // a full block: the line goes on
      begin_ = end_;
      piece.lineEnds = false;
    } else if (fill()) {
      // Counted from begin_, so it still holds after fill has moved the bytes to the front; only
      // the new ones are searched next.
      scanned = held;
      continue;
    } else if (held == 0 && !midLine_) {
      // With midLine_ set, an empty piece is given instead, so that the caller is told that the
      // line begun earlier has ended.
      return false;
    } else {
      // The last line, without LF (empty when its earlier pieces filled
      // their blocks exactly).
      piece.text = std::string_view(buffer_.get() + begin_, held);
      begin_ = end_;
      piece.lineEnds = true;
    }
    piece.zero = std::memchr(piece.text.data(), '\0', piece.text.size()) != nullptr;
    midLine_ = !piece.lineEnds;
    return true;
  }
}

bool TextReader::readLinePiece(std::string& piece, bool& lineEnds) {
  LineView view;
  if (!readLineView(view)) return false;
  piece.assign(view.text);
  lineEnds = view.lineEnds;
  return true;
}

std::optional<char> TextReader::readChar() {
  if (begin_ == end_ && !fill()) return std::nullopt;
  // The line is no longer taken as unfinished: if the data ends after this character, nextPiece
  // returns false and gives no empty closing piece.
  midLine_ = false;
  return buffer_[begin_++];
}

}  // namespace vorn::host
