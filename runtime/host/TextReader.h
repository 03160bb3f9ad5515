#pragma once
// Text-mode reading from a descriptor in blocks: every CR byte is dropped as
// a block comes in, lines are found in place, and a line longer than the
// block comes in pieces. A read error ends the data as the end of the file
// does (the reason is kept).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"

namespace vorn::host {

// Part of a line read, as a view into the reading buffer.
struct LineView {
  std::string_view text;
  bool lineEnds = true;  // false: the line goes on in the next piece
  bool zero = false;     // `text` holds a byte 0
};

class TextReader {
 public:
  static constexpr std::size_t defaultBlockSize = 256 * 1024;

  // Takes over `fd` and closes it at the end.
  explicit TextReader(int fd, std::size_t blockSize = defaultBlockSize);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // A regular file; anything else is refused.
  static Result<std::unique_ptr<TextReader>> openFile(const std::string& hostPath);
  // Standard input, as openStandardInput gives it. Data a pipe has not
  // brought yet is waited for where a key or a signal ends the wait.
  static Result<std::unique_ptr<TextReader>> openStandardInput();

  // True when no byte is left.
  bool atEnd() { return begin_ == end_ && !fill(); }
  // The next piece of a line, without the LF, as a view into the block: valid
  // until the next read. A piece is at most one block: `lineEnds` false when
  // the line goes on in the next. A last line without LF is whole. False
  // when no byte is left.
  bool readLineView(LineView& piece) {
    // Inline for the usual case, a whole line held without a byte 0: one scan
    // stops at its LF, or at a 0 (the one behind the held bytes at the
    // latest), so that a piece's `zero` costs no look of its own.
    const char* from = buffer_.get() + begin_;
    const char* stop = ::strchrnul(from, '\n');
    if (*stop == '\0') return nextPiece(piece);
    piece.text = std::string_view(from, static_cast<std::size_t>(stop - from));
    piece.lineEnds = true;
    piece.zero = false;
    begin_ += piece.text.size() + 1;
    midLine_ = false;
    return true;
  }
  // The same copied into `piece` (its storage reused).
  bool readLinePiece(std::string& piece, bool& lineEnds);
  std::optional<char> readChar();

  // Why reading stopped early; ok when it did not.
  const Status& status() const { return status_; }

 private:
  // More bytes behind the held ones (moved to the front first); false at the
  // end of the data.
  bool fill();
  bool fillBlock();
  // readLineView for a line with a byte 0 or not all held.
  bool nextPiece(LineView& piece);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;  // held bytes are buffer_[begin_, end_), then a 0
  std::size_t end_ = 0;
  bool ended_ = false;
  bool midLine_ = false;  // the last piece did not end its line
  bool waitsForData_ = false;
  Status status_;
};

// Removes every CR from `data`; the new size.
std::size_t dropCarriageReturns(char* data, std::size_t size);

// How many lines end in LF alone, and how many in CR LF.
struct LineEndCounts {
  std::uint64_t lf = 0;
  std::uint64_t crlf = 0;
};
// The form a text's line ends take: CR LF where any is, else LF where any
// is; none when the text has no line end.
std::optional<LineEnds> lineEndsOf(const LineEndCounts& counts);
// Removes the CR of each CR LF in `data`, counting the line ends of each
// form into `counts`; the new size. A CR elsewhere is a byte of the text.
std::size_t dropLineEndCarriageReturns(char* data, std::size_t size, LineEndCounts& counts);

// Whether `bytes`, found after a text's Ctrl-Z, hold anything a save would
// lose: a byte other than a line end or another Ctrl-Z.
bool holdsMoreThanLineEnds(std::string_view bytes);

}  // namespace vorn::host
