/*
 * Keeps an editable text in one storage with a movable gap or, while pieces_ is set, hands the
 * work to a PieceTable. An edit moves the gap to its place, then fills or widens it; searches read
 * through chunkFrom and chunkBefore, which leave the gap out. The line index counts line feeds per
 * block of storage, gap included, so its blocks are not blocks of text. It is built when a look-up
 * first needs it; from then on bytes that move, come or go have to be counted off their old place
 * and onto their new one.
 */
#include "runtime/engine/TextBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/core/CodePage437.h"
#include "runtime/engine/ByteCount.h"

namespace vorn {

namespace {

// The byte each byte is compared as when case is ignored, built at the first call.
const std::array<std::uint8_t, 256>& foldTable() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      std::uint8_t upper = cp437::toUpper(static_cast<std::uint8_t>(b));
      // A letter whose capital the code page lacks keeps its accent here:
      // ignoring case must not also ignore accents.
      t[b] = b >= 128 && upper < 128 ? static_cast<std::uint8_t>(b) : upper;
    }
    return t;
  }();
  return table;
}

}  // namespace

TextBuffer::TextBuffer(Text text, std::size_t gap, std::size_t indexBlock)
    : growth_(gap), data_(std::move(text)), lines_(indexBlock) {
  // The gap goes into the room the text's storage has spare, so that taking
  // the text over copies nothing; only a text without any is moved.
  std::size_t room = data_.capacity() - data_.size();
  gapStart_ = data_.size();
  // With 100 bytes in a capacity of 110 and a gap of 64, the gap is the 10 spare bytes; without
  // spare room it is the full 64.
  data_.resize(gapStart_ + (room > 0 ? std::min(gap, room) : gap));
  gapEnd_ = data_.size();
}

// data_ stays empty and no index is built while pieces_ is set, but the index's block size still
// bounds the near search in lineStart and lineEnd.
TextBuffer::TextBuffer(std::unique_ptr<PieceTable> pieces)
    : growth_(defaultGap), lines_(defaultIndexBlock), pieces_(std::move(pieces)) {}

std::unique_ptr<PieceTable> TextBuffer::releasePieces() { return std::move(pieces_); }

TextParts TextBuffer::parts() const {
  if (pieces_) return TextParts(*pieces_);
  std::string_view stored = data_;
  return {stored.substr(0, gapStart_), stored.substr(gapEnd_)};
}

Text TextBuffer::release() {
  indexBuilt_ = false;  // no use counting the lines of bytes that leave
  // With the gap at the end the text is one run, and cutting the storage at gapStart_ drops only
  // the gap.
  moveGap(size());
  data_.resize(gapStart_);
  gapEnd_ = gapStart_ = 0;
  Text text = std::move(data_);
  // A moved-from string may hold anything, and both gap ends are already 0.
  data_.clear();
  return text;
}

TextBuffer::Chunk TextBuffer::chunkFrom(std::size_t pos) const {
  if (pieces_) return pieces_->chunkFrom(pos);
  // With the gap at 10 to 15, position 12 is stored at 17. Position 10 itself belongs to the run
  // after the gap here, but chunkBefore(10) gives the run before it.
  if (pos < gapStart_) return {data_.data() + pos, pos, gapStart_ - pos};
  return {data_.data() + pos + gapLength(), pos, size() - pos};
}

TextBuffer::Chunk TextBuffer::chunkBefore(std::size_t pos) const {
  if (pieces_) return pieces_->chunkBefore(pos);
  if (pos <= gapStart_) return {data_.data(), 0, pos};
  return {data_.data() + gapEnd_, gapStart_, pos - gapStart_};
}

// The range must lie within the text: at its end chunkFrom gives an empty run, and the loop would
// not get on.
Text TextBuffer::slice(std::size_t pos, std::size_t length) const {
  Text out;
  out.reserve(length);
  for (std::size_t end = pos + length; pos < end;) {
    Chunk c = chunkFrom(pos);
    std::size_t n = std::min(c.length, end - pos);
    out.append(c.data, n);
    pos += n;
  }
  return out;
}

bool TextBuffer::holds(std::size_t pos, std::string_view bytes) const {
  if (pos + bytes.size() > size()) return false;
  for (std::size_t at = 0; at < bytes.size();) {
    Chunk c = chunkFrom(pos + at);
    std::size_t n = std::min(c.length, bytes.size() - at);
    if (bytes.substr(at, n) != std::string_view(c.data, n)) return false;
    at += n;
  }
  return true;
}

void TextBuffer::moveGap(std::size_t pos) {
  if (pos == gapStart_) return;
  // The bytes between `pos` and the gap change sides: from `from` to `to`.
  std::size_t count = pos < gapStart_ ? gapStart_ - pos : pos - gapStart_;
  std::size_t from = pos < gapStart_ ? pos : gapEnd_;
  std::size_t to = pos < gapStart_ ? gapEnd_ - count : gapStart_;
  // Counted off before the move, which may overwrite these bytes. With the gap at 10 to 15 and
  // `pos` 7, bytes 7 to 9 go to 12 to 14 and the gap becomes 7 to 12.
  indexStored(from, from + count, -1);
  std::memmove(data_.data() + to, data_.data() + from, count);
  if (pos < gapStart_) {
    gapStart_ -= count;
    gapEnd_ -= count;
  } else {
    gapStart_ += count;
    gapEnd_ += count;
  }
  indexStored(to, to + count, +1);
}

// The gap grows by a bounded step, a small part of the text at most, so that
// the storage never holds much more than the text.
void TextBuffer::reserveGap(std::size_t needed) {
  if (gapLength() >= needed) return;
  std::size_t after = data_.size() - gapEnd_;
  // With a growth_ of 4096, a text of 320000 bytes gets 10000 bytes beyond those needed, since a
  // 32nd of it is the larger.
  std::size_t grown = size() + needed + std::max(growth_, size() / 32);
  Text bigger(grown, '\0');
  std::memcpy(bigger.data(), data_.data(), gapStart_);
  std::memcpy(bigger.data() + grown - after, data_.data() + gapEnd_, after);
  data_.swap(bigger);
  gapEnd_ = grown - after;
  // The bytes after the gap now stand in other blocks and the storage is longer, so the old counts
  // no longer fit.
  if (indexBuilt_) buildIndex();
}

// `bytes` must not point into this text's own storage, which reserveGap may free and moveGap may
// shift before the copy.
void TextBuffer::insert(std::size_t pos, std::string_view bytes) {
  if (pieces_) return pieces_->insert(pos, bytes);
  if (bytes.empty()) return;
  reserveGap(bytes.size());
  moveGap(pos);
  std::memcpy(data_.data() + gapStart_, bytes.data(), bytes.size());
  gapStart_ += bytes.size();
  indexStored(gapStart_ - bytes.size(), gapStart_, +1);
}

void TextBuffer::erase(std::size_t pos, std::size_t length) {
  if (pieces_) return pieces_->erase(pos, length);
  if (length == 0) return;
  moveGap(pos);
  // Erased bytes stay in the storage as part of the gap, so they are counted off here while their
  // place is still known.
  indexStored(gapEnd_, gapEnd_ + length, -1);
  gapEnd_ += length;
}

void TextBuffer::indexStored(std::size_t from, std::size_t to, long sign) const {
  if (!indexBuilt_) return;
  std::size_t block = lines_.blockSize();
  // With blocks of 100, the range 250 to 420 is taken as 250 to 300, 300 to 400 and 400 to 420.
  for (std::size_t start = from - from % block; start < to; start += block) {
    std::size_t begin = std::max(start, from);
    std::size_t end = std::min(start + block, to);
    // A whole block whose bytes go holds none afterwards: nothing to count.
    bool wholeBlockGoes = sign < 0 && begin == start && end == start + block;
    std::size_t count =
        wholeBlockGoes ? lines_.in(start / block) : countByteIn(data_.data() + begin, end - begin, '\n');
    if (count > 0) lines_.add(start / block, sign * static_cast<long>(count));
  }
}

void TextBuffer::buildIndex() const {
  lines_.reset(data_.size());
  // Set before the counting, since indexStored does nothing while it is false.
  indexBuilt_ = true;
  indexStored(0, gapStart_, +1);
  indexStored(gapEnd_, data_.size(), +1);
}

void TextBuffer::indexLines() const {
  if (!indexBuilt_ && !pieces_) buildIndex();
}

std::size_t TextBuffer::findByte(std::uint8_t byte, std::size_t from, std::size_t to) const {
  while (from < to) {
    Chunk c = chunkFrom(from);
    std::size_t n = std::min(c.length, to - from);
    if (const void* hit = std::memchr(c.data, byte, n))
      return from + static_cast<std::size_t>(static_cast<const char*>(hit) - c.data);
    from += n;
  }
  return to;
}

// The last such byte in the range, or npos; findByte gives `to` instead when there is none.
std::size_t TextBuffer::findByteBack(std::uint8_t byte, std::size_t from, std::size_t to) const {
  while (to > from) {
    Chunk c = chunkBefore(to);
    std::size_t n = std::min(c.length, to - from);
    // The run ends at `to`, so only its last n bytes are in the range.
    const char* start = c.data + (c.length - n);
    if (const void* hit = memrchr(start, byte, n))
      return to - n + static_cast<std::size_t>(static_cast<const char*>(hit) - start);
    to -= n;
  }
  return npos;
}

std::size_t TextBuffer::countByte(std::uint8_t byte, std::size_t from, std::size_t to) const {
  std::size_t count = 0;
  while (from < to) {
    Chunk c = chunkFrom(from);
    std::size_t n = std::min(c.length, to - from);
    count += countByteIn(c.data, n, byte);
    from += n;
  }
  return count;
}

// A line's ends are looked for among the bytes near `pos` first; further
// away the index answers, so that one huge line costs no more than a short one.
std::size_t TextBuffer::lineStart(std::size_t pos) const {
  std::size_t near = pos > lines_.blockSize() ? pos - lines_.blockSize() : 0;
  std::size_t lf = findByteBack('\n', near, pos);
  if (lf != npos) return lf + 1;
  // When `near` is 0 everything before `pos` has been searched, so this is the first line.
  return near == 0 ? 0 : startOfLine(lineOf(pos));
}

std::size_t TextBuffer::lineEnd(std::size_t pos) const {
  std::size_t near = pos + std::min(size() - pos, lines_.blockSize());
  std::size_t lf = findByte('\n', pos, near);
  // A miss gives `near`, which is the line's end only if it is also the text's end.
  if (lf < near || near == size()) return lf;
  std::size_t line = lineOf(pos);
  return line + 1 < lineCount() ? startOfLine(line + 1) - 1 : size();
}

std::size_t TextBuffer::lineOf(std::size_t pos) const {
  if (pieces_) return pieces_->lineFeedsBefore(pos);
  std::size_t block = lines_.blockSize();
  // Within the first block the bytes are counted: the first screen does not
  // wait for the whole text's lines.
  if (!indexBuilt_ && pos <= block) return countByte('\n', 0, pos);
  indexLines();
  std::size_t first = stored(pos) / block;
  // The index gives the line feeds of the blocks before; only those from the block's start to
  // `pos` are counted.
  return lines_.before(first) + countByte('\n', offsetOf(first * block), pos);
}

std::size_t TextBuffer::startOfLine(std::size_t line) const {
  if (pieces_) {
    line = std::min(line, pieces_->lineFeeds());
    return line == 0 ? 0 : pieces_->afterLineFeed(line - 1);
  }
  indexLines();
  line = std::min(line, lines_.total());
  if (line == 0) return 0;
  // Line `line` starts after line feed number line - 1, which lies in `spot`.
  LineIndex::Spot spot = lines_.holding(line - 1);
  std::size_t block = lines_.blockSize();
  std::size_t pos = offsetOf(spot.block * block);
  for (std::size_t skip = line - 1 - spot.before; skip > 0; --skip) pos = findByte('\n', pos, size()) + 1;
  return findByte('\n', pos, size()) + 1;
}

std::size_t TextBuffer::lineCount() const {
  if (pieces_) return pieces_->lineFeeds() + 1;
  indexLines();
  return lines_.total() + 1;
}

// No bounds are checked: the pattern must fit in the text at `pos`, as find and findBack see to.
bool TextBuffer::matchesAt(std::string_view pattern, std::size_t pos, bool matchCase) const {
  const auto& fold = foldTable();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    std::uint8_t a = at(pos + i);
    std::uint8_t b = static_cast<std::uint8_t>(pattern[i]);
    if (matchCase ? a != b : fold[a] != fold[b]) return false;
  }
  return true;
}

std::size_t TextBuffer::find(std::string_view pattern, std::size_t from, bool matchCase) const {
  // The size test also keeps the subtraction below from wrapping.
  if (pattern.empty() || pattern.size() > size()) return npos;
  std::size_t last = size() - pattern.size();
  std::uint8_t first = static_cast<std::uint8_t>(pattern[0]);
  const auto& fold = foldTable();
  for (std::size_t pos = from; pos <= last; ++pos) {
    if (matchCase) {
      // The limit is one past the last start that fits, so a miss gives last + 1 and ends the
      // search.
      pos = findByte(first, pos, last + 1);
      if (pos > last) return npos;
    } else if (fold[at(pos)] != fold[first]) {
      continue;
    }
    if (matchesAt(pattern, pos, matchCase)) return pos;
  }
  return npos;
}

std::size_t TextBuffer::findBack(std::string_view pattern, std::size_t before, bool matchCase) const {
  if (pattern.empty() || pattern.size() > size()) return npos;
  // The match starts before `before` but may reach past it. In 10 bytes a pattern of 3 starts at 7
  // at the latest: `pos` is at most 8, and the loop steps down before it compares.
  std::size_t pos = std::min(before, size() - pattern.size() + 1);
  while (pos > 0) {
    --pos;
    if (matchesAt(pattern, pos, matchCase)) return pos;
  }
  return npos;
}

}  // namespace vorn
