#pragma once
// A text too long to read whole, held as pieces over its file's text and
// over the bytes typed or pasted since (`added_`, only ever appended to):
// the text is the pieces in order, and an edit splits the piece it falls in
// and puts a piece for the new bytes between. The file's text comes through
// a TextSource a block at a time; a scan reads its blocks in order, and the
// text is what the scan has read so far: each block read joins the text at
// its end. Invariants:
//  - no piece is empty; the pieces' lengths add up to size_, their line
//    feeds to lineFeeds_; a file piece lies within the blocks read, an added
//    piece within added_;
//  - blockStart_[k] and blockLineFeeds_[k] are where block k's text starts
//    in the file's text and the line feeds before it (one entry more than
//    there are blocks: the ends), so that an offset or a line maps to its
//    block by a binary search; nothing is kept per line;
//  - the bytes of a file piece are in memory only while its block is in the
//    cache (the last few blocks used); window_ is the run of bytes the last
//    at() that missed it found, forgotten at every edit and eviction;
//  - spot_ is a piece with its offset and the line feeds before it, where
//    the last look-up ended (the next one starts from there).
// The undo history and the clipboard hold bytes of their own, never pieces:
// nothing but the pieces points into the file, and the bytes taken from
// the text at once are bounded (TextModel).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Text.h"
#include "runtime/core/TextPieces.h"
#include "runtime/core/TextSource.h"

namespace vorn {

class PieceTable final : public TextPieces {
 public:
  struct Sizes {
    std::size_t cachedBlocks = 32;
    // Read at once, for the first screen and the guess of the character set.
    std::size_t startBytes = 256 * 1024;
  };
  PieceTable(std::unique_ptr<TextSource> source, Sizes sizes);
  explicit PieceTable(std::unique_ptr<TextSource> source) : PieceTable(std::move(source), Sizes{}) {}

  std::size_t size() const { return size_; }
  std::uint8_t at(std::size_t pos) const {
    if (pos - window_.offset < window_.length) return static_cast<std::uint8_t>(window_.data[pos - window_.offset]);
    return atElsewhere(pos);
  }
  // Bytes that lie together in memory, at text offset `offset`; valid until
  // the next call on the table.
  struct Chunk {
    const char* data = nullptr;
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  // The run from `pos` (< size) on, and the run that ends at `pos` (> 0).
  Chunk chunkFrom(std::size_t pos) const;
  Chunk chunkBefore(std::size_t pos) const;

  void insert(std::size_t pos, std::string_view bytes);
  void erase(std::size_t pos, std::size_t length);

  std::size_t lineFeeds() const { return lineFeeds_; }
  std::size_t lineFeedsBefore(std::size_t pos) const;
  // The offset just past line feed number `n` (from 0; n < lineFeeds()).
  std::size_t afterLineFeed(std::size_t n) const;

  // The next block of the file onto the text's end; the bytes it added.
  std::size_t readMore();
  bool reading() const { return !readDone_; }
  // The reading ended before the file's end: it changed, or a read failed.
  bool readStopped() const { return readStopped_; }
  // Part of the text could not be read back as it was: it shows as NULs.
  bool lost() const { return lost_; }
  // How much of the file the scan has read, in hundredths.
  unsigned percentRead() const;
  const TextSource& source() const { return *source_; }
  // The file's text as far as it is read: nothing beyond ASCII in it, and
  // valid UTF-8 throughout.
  bool readAsciiOnly() const { return asciiOnly_; }
  bool readValidUtf8() const { return validUtf8_; }
  // Each piece's offset and, for a piece of added bytes, its bytes (empty
  // for a piece of the file); stops when `visit` gives false.
  template <class Visit>
  bool everyPiece(Visit visit) const {
    std::size_t offset = 0;
    for (const Piece& piece : pieces_) {
      std::string_view bytes = piece.added ? std::string_view(added_).substr(piece.start, piece.length) : "";
      if (!visit(offset, bytes)) return false;
      offset += piece.length;
    }
    return true;
  }

  Status writeTo(PieceWriter& out, LineEnds form, bool fillLost = false) const override;
  bool writeForCrash(CrashTextWrite write, void* context) const override;
  Status keepReadableThrough(const std::string& hostPath) const override;

 private:
  struct Piece {
    bool added = false;
    std::size_t start = 0;  // in added_, or in the file's text
    std::size_t length = 0;
    std::size_t lineFeeds = 0;
  };
  struct Spot {
    std::size_t index = 0;  // pieces_.size(): past the last piece
    std::size_t start = 0;
    std::size_t lineFeedsBefore = 0;
  };
  struct CachedBlock {
    std::size_t block = static_cast<std::size_t>(-1);
    std::string text;
    std::uint64_t used = 0;
    bool lost = false;
  };

  std::uint8_t atElsewhere(std::size_t pos) const;
  template <class Before, class After>
  Spot walk(Before before, After after) const;
  Spot locate(std::size_t pos) const;           // the piece holding `pos`, or past the last
  Spot locateLineFeed(std::size_t n) const;     // the piece holding line feed `n`
  std::size_t blockOf(std::size_t sourcePos) const;
  const CachedBlock& cachedBlock(std::size_t block) const;
  std::size_t sourceLineFeedsBefore(std::size_t sourcePos) const;
  std::size_t lineFeedsIn(const Piece& piece, std::size_t from, std::size_t to) const;
  void forgetWindow() const { window_ = {}; }
  void noteUtf8(std::string_view block);
  void endReading(bool stopped);

  std::unique_ptr<TextSource> source_;
  std::vector<Piece> pieces_;
  std::string added_;
  std::size_t size_ = 0;
  std::size_t lineFeeds_ = 0;
  std::vector<std::size_t> blockStart_{0};
  std::vector<std::size_t> blockLineFeeds_{0};
  bool readDone_ = false;
  bool readStopped_ = false;
  bool asciiOnly_ = true;
  bool validUtf8_ = true;
  std::string utf8Held_;  // the last bytes read, a character the next block may complete
  std::string scanned_;   // the scan's block
  mutable std::vector<CachedBlock> cache_;
  mutable std::uint64_t uses_ = 0;
  mutable bool lost_ = false;
  mutable Chunk window_;
  mutable Spot spot_;
};

}  // namespace vorn
