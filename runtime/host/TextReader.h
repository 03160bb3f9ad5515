#pragma once
// Text-mode reading from a descriptor in blocks: every CR byte is dropped as
// a block comes in, lines are found with memchr, and a line longer than the
// block comes in pieces. A read error ends the data as the end of the file
// does (the reason is kept).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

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
  bool atEnd();
  // The next piece of a line into `piece` (its storage reused), without the
  // LF; `lineEnds` false when the line goes on in the next piece. A last line
  // without LF is whole. False when no byte is left.
  bool readLinePiece(std::string& piece, bool& lineEnds);
  std::optional<char> readChar();

  // Why reading stopped early, if it did.
  const std::string& error() const { return error_; }

 private:
  bool fill();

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
