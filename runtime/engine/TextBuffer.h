#pragma once
// The text being edited, as one gap buffer of bytes: the bytes before the gap
// lie at the front of `data_`, the bytes after it at the back, and the gap
// moves to where an edit happens, so typing costs nothing per byte already
// there. Line feed (10) ends a line; every other byte is kept as it is.
// The buffer takes the text it is given over (no copy: the gap goes into the
// room the text's storage has spare) and gives it back the same way.
// Line numbers come from a LineIndex that every edit keeps true; it is built
// at the first question that needs it (or by indexLines), so that a text can
// be shown before its lines are counted.
// A text too long to read whole is held as pieces over its file instead
// (PieceTable): the same questions and edits, answered by the pieces.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/core/Text.h"
#include "runtime/engine/LineIndex.h"
#include "runtime/engine/PieceTable.h"

namespace vorn {

class TextBuffer {
 public:
  // `gap`: the first gap (less when the text's storage has less room spare)
  // and the least room made at each growth; tests take a tiny one so that
  // every edit crosses the gap's edges, and tiny index blocks so that every
  // line question crosses blocks.
  static constexpr std::size_t defaultGap = 64 * 1024;
  static constexpr std::size_t defaultIndexBlock = 4096;
  explicit TextBuffer(Text text = {}, std::size_t gap = defaultGap, std::size_t indexBlock = defaultIndexBlock);
  explicit TextBuffer(std::unique_ptr<PieceTable> pieces);

  std::size_t size() const { return pieces_ ? pieces_->size() : data_.size() - gapLength(); }
  std::uint8_t at(std::size_t pos) const {
    if (pieces_) return pieces_->at(pos);
    return static_cast<std::uint8_t>(pos < gapStart_ ? data_[pos] : data_[pos + gapLength()]);
  }
  // The pieces of a text held as pieces; null for one in memory.
  const PieceTable* pieceTable() const { return pieces_.get(); }
  PieceTable* pieceTable() { return pieces_.get(); }
  Text slice(std::size_t pos, std::size_t length) const;
  // The text from `pos` on starts with `bytes`.
  bool holds(std::size_t pos, std::string_view bytes) const;
  Text text() const { return slice(0, size()); }
  // The text as it is stored: the part before the gap and the part after it
  // (or the pieces).
  TextParts parts() const;
  // The text itself, the gap closed at its end (the buffer is empty after);
  // for a text in memory only.
  Text release();
  // The pieces of a text held as pieces (the buffer is empty after).
  std::unique_ptr<PieceTable> releasePieces();

  void insert(std::size_t pos, std::string_view bytes);
  void erase(std::size_t pos, std::size_t length);

  // The first `byte` in [from, to), or `to` when there is none.
  std::size_t findByte(std::uint8_t byte, std::size_t from, std::size_t to) const;
  // The last `byte` in [from, to), or nothing (npos) when there is none.
  std::size_t findByteBack(std::uint8_t byte, std::size_t from, std::size_t to) const;
  std::size_t countByte(std::uint8_t byte, std::size_t from, std::size_t to) const;

  std::size_t lineStart(std::size_t pos) const;
  std::size_t lineEnd(std::size_t pos) const;  // the line feed's offset, or size()
  // Line of `pos` counted from 0; the start of line `line` (clamped to the last).
  std::size_t lineOf(std::size_t pos) const;
  std::size_t startOfLine(std::size_t line) const;
  std::size_t lineCount() const;  // line feeds + 1
  // Counts the lines now rather than at the first question about them.
  void indexLines() const;

  // The first match of `pattern` at or after `from`; npos when there is none.
  std::size_t find(std::string_view pattern, std::size_t from, bool matchCase) const;
  // The last match of `pattern` that starts before `before`; npos when there is none.
  std::size_t findBack(std::string_view pattern, std::size_t before, bool matchCase) const;

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::size_t gapLength() const { return gapEnd_ - gapStart_; }
  void moveGap(std::size_t pos);
  void reserveGap(std::size_t needed);
  // The stored bytes that lie together from `pos` (< size) on, and up to
  // `pos` (> 0): the walks over the text go from one such run to the next.
  using Chunk = PieceTable::Chunk;
  Chunk chunkFrom(std::size_t pos) const;
  Chunk chunkBefore(std::size_t pos) const;
  bool matchesAt(std::string_view pattern, std::size_t pos, bool matchCase) const;

  // Storage positions: where the byte at text offset `pos` is stored, and the
  // text offset of a storage position (one inside the gap: the gap's start).
  std::size_t stored(std::size_t pos) const { return pos < gapStart_ ? pos : pos + gapLength(); }
  std::size_t offsetOf(std::size_t storagePos) const {
    if (storagePos <= gapStart_) return storagePos;
    return storagePos < gapEnd_ ? gapStart_ : storagePos - gapLength();
  }
  // The index told that the text bytes stored in [from, to) came (+1) or go
  // (-1); nothing while it is unbuilt.
  void indexStored(std::size_t from, std::size_t to, long sign) const;
  void buildIndex() const;

  std::size_t growth_;
  Text data_;
  std::size_t gapStart_ = 0;
  std::size_t gapEnd_ = 0;
  mutable LineIndex lines_;
  mutable bool indexBuilt_ = false;
  std::unique_ptr<PieceTable> pieces_;
};

}  // namespace vorn
