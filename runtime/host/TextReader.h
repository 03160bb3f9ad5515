#pragma once
// Text-mode reading from a descriptor in blocks: every CR byte is dropped as
// a block comes in, lines are found with memchr, and a line longer than the
// block comes in pieces. A read error ends the data as the end of the file
// does (the reason is kept).
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::host {

class TextReader {
 public:
  static constexpr std::size_t defaultBlockSize = 64 * 1024;

  // Takes over `fd` and closes it at the end.
  explicit TextReader(int fd, std::size_t blockSize = defaultBlockSize);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // A regular file, or nothing with `error` set.
  static std::unique_ptr<TextReader> openFile(const std::string& hostPath, std::string& error);

  // True when no byte is left.
  bool atEnd() { return begin_ == end_ && !fill(); }
  // The next piece of a line, without the LF, as a view into the block: valid
  // until the next read. `lineEnds` false when the line goes on in the next
  // piece (a piece is at most one block). A last line without LF is whole.
  // False when no byte is left.
  bool readLineView(std::string_view& piece, bool& lineEnds) {
    // Inline for the usual case, a whole line among the held bytes.
    const char* from = buffer_.get() + begin_;
    std::size_t held = end_ - begin_;
    const void* lf = std::memchr(from, '\n', held);
    if (!lf) return readLineViewOnward(piece, lineEnds, held);
    piece = std::string_view(from, static_cast<std::size_t>(static_cast<const char*>(lf) - from));
    begin_ += piece.size() + 1;
    lineEnds = true;
    midLine_ = false;
    return true;
  }
  // The same copied into `piece` (its storage reused).
  bool readLinePiece(std::string& piece, bool& lineEnds);
  std::optional<char> readChar();

  // Why reading stopped early, if it did.
  const std::string& error() const { return error_; }

 private:
  bool fill();
  // readLineView when the held bytes, of which `scanned` hold no LF, do not
  // end the line.
  bool readLineViewOnward(std::string_view& piece, bool& lineEnds, std::size_t scanned);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;  // held bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  bool ended_ = false;
  bool midLine_ = false;  // the last piece did not end its line
  std::string error_;
};

// Removes every CR from `data`; the new size.
std::size_t dropCarriageReturns(char* data, std::size_t size);

}  // namespace vorn::host
