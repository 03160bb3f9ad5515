#pragma once
// A regular file read whole as a text, in one pass straight into the text's
// own storage: the bytes up to the first Ctrl-Z, the CR of each CR LF line
// end dropped (every CR of a file that mixes CR LF and LF line ends). The
// storage is sized for the whole file at the start and keeps `room` bytes
// spare after the text, so that an editor taking the text over can insert
// without copying it. The pass may stop after the file's start and go on
// later onto the same text: a long file's first screen then shows before the
// rest is read. A read error fails the whole text: a text cut short would be
// saved over the rest of the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"
#include "runtime/host/FileIdentity.h"
#include "runtime/host/TextReader.h"

namespace vorn::host {

class WholeTextReader {
 public:
  // The regular file at `hostPath`, opened as openRegularFile does.
  static Result<WholeTextReader> open(const std::string& hostPath);
  // Reads from `fd`, which it closes; tests hand in one of their own.
  explicit WholeTextReader(int fd);
  ~WholeTextReader();
  WholeTextReader(WholeTextReader&& other) noexcept;
  WholeTextReader& operator=(WholeTextReader&&) = delete;

  // The file as it stood before reading (nothing when the system would not
  // say): a change while it is read shows.
  const std::optional<FileIdentity>& file() const { return file_; }
  // The open file, for a reader of another kind; this one reads no more.
  int releaseDescriptor() { return std::exchange(fd_, -1); }

  // Sizes `text`'s storage for the whole file and `room` bytes more, then
  // reads onto it until `least` bytes of the file are read or the file ends.
  Status readStart(std::string& text, std::size_t room, std::uint64_t least);
  // Reads the rest onto `text`, the start as read.
  Status readRest(std::string& text) { return readUntil(text, UINT64_MAX); }
  // The whole file is read: no more to do.
  bool finished() const { return finished_; }
  // How many bytes followed the Ctrl-Z; 0 when they were only line ends and
  // Ctrl-Zs (old files end with one). Known once finished.
  std::uint64_t bytesAfterCtrlZ() const { return moreAfterCtrlZ_ ? afterCtrlZ_ : 0; }
  // How the text's lines end, known once finished: in CR LF when any line
  // does (a file that mixes the forms is CR LF), else in LF when any line
  // does; nothing for a text without a line end.
  std::optional<LineEnds> lineEnds() const;

 private:
  Status readUntil(std::string& text, std::uint64_t least);
  Status readTextBlock(std::string& text, std::size_t most);
  Status countBlockAfterCtrlZ(std::size_t most);
  void finishText(std::string& text) const;

  int fd_ = -1;
  std::optional<FileIdentity> file_;
  std::uint64_t consumed_ = 0;  // bytes of the file read so far
  bool finished_ = false;
  bool ctrlZ_ = false;  // the text has ended at a Ctrl-Z; the rest is counted
  std::uint64_t afterCtrlZ_ = 0;
  bool moreAfterCtrlZ_ = false;
  LineEndCounts ends_;  // of the lines of the text
};

}  // namespace vorn::host
