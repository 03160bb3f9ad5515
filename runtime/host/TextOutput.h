#pragma once
// Text-mode output, buffered: every LF goes out as CR LF (a CR written
// passes unchanged), or as it is for a file whose lines end in LF alone, in
// blocks to a ByteSink. Once the sink has refused a write, every later write
// of the same piece of work fails at once and the first reason is kept;
// finish or abandon ends the piece, and the next write starts a new one with
// a clean slate (a refused printout must not fail the next). The writes only
// tell whether they were taken (a print loop makes several per line);
// status() tells why not.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"
#include "runtime/core/TextPieces.h"
#include "runtime/host/ByteSink.h"

namespace vorn::host {

class TextOutput {
 public:
  static constexpr std::size_t defaultCapacity = 256 * 1024;

  explicit TextOutput(std::unique_ptr<ByteSink> sink, std::size_t capacity = defaultCapacity);
  TextOutput(std::unique_ptr<ByteSink> sink, LineEnds lineEnds, std::size_t capacity = defaultCapacity);

  // False when this or an earlier write was refused (output is held, so the
  // refusal may surface at a later call). Inline: a print loop writes a few
  // times per line, and most writes fit the buffer whole.
  bool write(std::string_view text) {
    if (lineEnds_ == LineEnds::lf) return copy(text);
    if (2 * text.size() > capacity_ - used_ || failed()) return writeInParts(text);
    char* out = buffer_.get() + used_;
    used_ += text.size() <= shortText ? convertShort(text, out) : convertLong(text, out);
    return true;
  }
  // write for a text known to hold no LF: copied as it is.
  bool writeWithoutLineFeeds(std::string_view text) {
    assert(std::memchr(text.data(), '\n', text.size()) == nullptr);
    return copy(text);
  }
  // The same, then a short `end` (a line end) as write gives it, in one step.
  bool writeWithoutLineFeeds(std::string_view text, std::string_view end) {
    if (text.size() + 2 * end.size() > capacity_ - used_ || end.size() > shortText || failed() ||
        lineEnds_ == LineEnds::lf)
      return writeWithoutLineFeeds(text) && write(end);
    char* out = buffer_.get() + used_;
    std::memcpy(out, text.data(), text.size());
    used_ += text.size() + convertShort(end, out + text.size());
    return true;
  }
  // Bytes of a file that are already in the output's form, after the held
  // output; false as write is.
  bool writeFileBytes(int fd, std::uint64_t offset, std::uint64_t length);
  Status flush();
  // Held output out, then the sink's work completed; abandoned instead when a
  // write was refused. The failure stays readable until the next write.
  Status finish();
  void abandon();

  bool failed() const { return !status_.ok(); }
  // The first refusal; ok while there was none.
  const Status& status() const { return status_; }

 private:
  // `text` into the buffer as it is.
  bool copy(std::string_view text) {
    if (text.size() > capacity_ - used_ || failed()) return writeInParts(text);
    if (text.empty()) return true;  // an empty view may have no data to copy from
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
    return true;
  }
  bool writeInParts(std::string_view text);  // flushing on the way
  bool put(const char* data, std::size_t size);
  // `text` in its output form into `out`, which has room for twice its size;
  // the bytes stored. The shortest texts (line ends, control characters)
  // byte by byte, the others in runs between LFs.
  static constexpr std::size_t shortText = 4;
  static std::size_t convertShort(std::string_view text, char* out) {
    char* start = out;
    for (char c : text) {
      if (c == '\n') *out++ = '\r';
      *out++ = c;
    }
    return static_cast<std::size_t>(out - start);
  }
  static std::size_t convertLong(std::string_view text, char* out);
  void fail(Status refusal);
  void endWork();
  void beginWork();

  std::unique_ptr<ByteSink> sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  LineEnds lineEnds_ = LineEnds::crlf;
  std::size_t used_ = 0;
  Status status_;
  bool failureOfEndedWork_ = false;  // status_ belongs to a finished or abandoned piece
};

// A text that writes itself as pieces, written to a TextOutput.
class TextOutputWriter : public PieceWriter {
 public:
  explicit TextOutputWriter(TextOutput& out) : out_(out) {}
  bool text(std::string_view bytes) override { return out_.write(bytes); }
  bool fileBytes(int fd, std::uint64_t offset, std::uint64_t length) override {
    return out_.writeFileBytes(fd, offset, length);
  }

 private:
  TextOutput& out_;
};

}  // namespace vorn::host
