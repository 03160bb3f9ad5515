#pragma once
// A regular file's text for a text held as pieces over it (TextSource): read
// with pread a block at a time, never mapped (a mapping of a file another
// program shrinks kills the reader). Each block the scan reads gets a
// checksum of its bytes; a later read of the block must give the same sum.
// Every read of the scan checks that the file is the one opened, of the
// same size and time: once it is not, the scan stops where it is, and a
// block can still be read again only while its checksum holds (an append
// leaves the text as it was, a truncation or a rewrite does not).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Status.h"
#include "runtime/core/TextSource.h"
#include "runtime/host/FileIdentity.h"
#include "runtime/host/TextReader.h"

namespace vorn::host {

class FileTextSource final : public TextSource {
 public:
  // Bytes of the file per block; tests take a tiny size, so that every
  // boundary is crossed.
  static constexpr std::size_t defaultBlockSize = 64 * 1024;
  // The regular file at `hostPath`, opened as openRegularFile does.
  static Result<std::unique_ptr<FileTextSource>> open(const std::string& hostPath,
                                                      std::size_t blockSize = defaultBlockSize);
  // Reads from `fd`, which it closes.
  FileTextSource(int fd, FileIdentity opened, std::size_t blockSize);
  ~FileTextSource() override;
  FileTextSource(const FileTextSource&) = delete;
  FileTextSource& operator=(const FileTextSource&) = delete;

  Scanned scanBlock(std::string& text) override;
  Status readBlock(std::size_t block, std::string& text) override;
  bool readBlockForCrash(std::size_t block, std::string_view& text) const override;
  std::optional<FileRun> blockAsWritten(std::size_t block, LineEnds form) const override;
  bool unchanged() const override;
  Status keepReadableThrough(const std::string& hostPath) override;

  std::uint64_t scannedBytes() const override { return scanned_; }
  std::uint64_t fileSize() const override { return static_cast<std::uint64_t>(opened_.size); }
  std::optional<LineEnds> lineEnds() const override;
  std::uint64_t bytesAfterCtrlZ() const override { return moreAfterCtrlZ_ ? fileSize() - textEnd_ - 1 : 0; }
  const Status& status() const override { return status_; }

 private:
  struct Block {
    std::uint64_t fileStart = 0;
    std::uint64_t checksum = 0;
    std::uint32_t fileLength = 0;  // the text's bytes, CRs of pairs included
    bool pairs = false;            // some line ends in CR LF
    bool loneLineFeeds = false;    // some line ends in LF alone
  };
  Scanned stop(Status why);
  void lookPastCtrlZ(std::string_view rest);
  // The block's bytes read again into `into`; false when they are not those scanned.
  bool readAgain(const Block& block, char* into) const;

  int fd_;
  FileIdentity opened_;
  std::size_t blockSize_;
  std::vector<Block> blocks_;
  std::vector<char> buffer_;               // the scan's and readBlock's
  mutable std::vector<char> crashBuffer_;  // made in advance: a crash handler allocates nothing
  std::uint64_t scanned_ = 0;
  bool ended_ = false;
  std::uint64_t textEnd_ = 0;  // the file offset of the Ctrl-Z, once found
  bool moreAfterCtrlZ_ = false;
  LineEndCounts ends_;
  Status status_;
};

}  // namespace vorn::host
