#pragma once
// A file's text read a block at a time, for a text held as pieces over the
// file (the editor's PieceTable) rather than read whole: the file's bytes
// stay where they are. A scan reads the blocks once, in order, and learns
// where the text ends and how its lines end; after that any block it read
// can be read again, and gives the same text or a failure: bytes of another
// version of the file, written by another program meanwhile, are never given.
// A block's text is its bytes with the CR of each CR LF dropped (a pair
// never straddles two blocks; a lone CR is kept), and the text ends at the
// file's first Ctrl-Z.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"

namespace vorn {

// Where a block's bytes lie in its file.
struct FileRun {
  int fd = -1;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

class TextSource {
 public:
  virtual ~TextSource() = default;

  enum class Scanned {
    block,    // the next block was read
    end,      // the text is read to its end
    stopped,  // the file changed since it was opened, or a read failed: status() says
  };
  // The next block's text into `text` (its storage reused).
  virtual Scanned scanBlock(std::string& text) = 0;
  // Block `block` (from 0) again into `text`, as the scan read it.
  virtual Status readBlock(std::size_t block, std::string& text) = 0;
  // The same for a crash handler: only pread and memory; the text lies in
  // the source's own buffer until the next call. False when it cannot be had.
  virtual bool readBlockForCrash(std::size_t block, std::string_view& text) const = 0;
  // Where block `block`'s bytes lie in the file when they are exactly its
  // text written with `form` line ends (nothing otherwise).
  virtual std::optional<FileRun> blockAsWritten(std::size_t block, LineEnds form) const = 0;
  // Whether the file is still as it was opened (its bytes copied by the
  // kernel since the last look are then the text's).
  virtual bool unchanged() const = 0;
  // Before a save to `hostPath` that would write over the file read: the
  // source moves to a private copy of its bytes.
  virtual Status keepReadableThrough(const std::string& hostPath) = 0;

  // How far the scan has got, in bytes of the file, and the file's size.
  virtual std::uint64_t scannedBytes() const = 0;
  virtual std::uint64_t fileSize() const = 0;
  // What the scan learnt so far: how the lines end (CR LF when any does, LF
  // when any does, else nothing), and how many bytes other than line ends
  // and Ctrl-Zs follow the text's Ctrl-Z (0 when none do, or none is known).
  virtual std::optional<LineEnds> lineEnds() const = 0;
  virtual std::uint64_t bytesAfterCtrlZ() const = 0;
  // Why the scan stopped or a block could not be read again; ok otherwise.
  virtual const Status& status() const = 0;
};

}  // namespace vorn
