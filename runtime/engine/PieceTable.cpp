#include "runtime/engine/PieceTable.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "runtime/core/Utf8.h"
#include "runtime/core/ByteCount.h"
#include "runtime/engine/CharacterSet.h"

namespace vorn {

PieceTable::PieceTable(std::unique_ptr<TextSource> source, Sizes sizes)
    : source_(std::move(source)), cache_(std::max<std::size_t>(sizes.cachedBlocks, 1)) {
  while (reading() && source_->scannedBytes() < sizes.startBytes) readMore();
}

unsigned PieceTable::percentRead() const {
  std::uint64_t size = source_->fileSize();
  if (!reading() || size == 0) return 100;
  return static_cast<unsigned>(std::min<std::uint64_t>(source_->scannedBytes() * 100 / size, 99));
}

// Forward from where the last look-up ended, or back: edits and moves
// mostly stay near one place. `before(spot)`: the place looked for lies
// before the spot's piece; `after(spot, piece)`: after that piece.
template <class Before, class After>
PieceTable::Spot PieceTable::walk(Before before, After after) const {
  Spot s = spot_;
  while (s.index > 0 && before(s)) {
    const Piece& previous = pieces_[--s.index];
    s.start -= previous.length;
    s.lineFeedsBefore -= previous.lineFeeds;
  }
  while (s.index < pieces_.size() && after(s, pieces_[s.index])) {
    const Piece& passed = pieces_[s.index++];
    s.start += passed.length;
    s.lineFeedsBefore += passed.lineFeeds;
  }
  spot_ = s;
  return s;
}

PieceTable::Spot PieceTable::locate(std::size_t pos) const {
  return walk([&](const Spot& s) { return pos < s.start; },
              [&](const Spot& s, const Piece& piece) { return pos >= s.start + piece.length; });
}

PieceTable::Spot PieceTable::locateLineFeed(std::size_t n) const {
  return walk([&](const Spot& s) { return n < s.lineFeedsBefore; },
              [&](const Spot& s, const Piece& piece) { return n >= s.lineFeedsBefore + piece.lineFeeds; });
}

// The last block starting at or before `sourcePos` (an empty block gives
// way to the one after it); the last block for the end itself.
std::size_t PieceTable::blockOf(std::size_t sourcePos) const {
  auto after = std::upper_bound(blockStart_.begin(), blockStart_.end() - 1, sourcePos);
  return static_cast<std::size_t>(after - blockStart_.begin()) - 1;
}

const PieceTable::CachedBlock& PieceTable::cachedBlock(std::size_t block) const {
  ++uses_;
  auto oldest = cache_.begin();
  for (auto entry = cache_.begin(); entry != cache_.end(); ++entry) {
    if (entry->block == block) {
      entry->used = uses_;
      return *entry;
    }
    if (entry->used < oldest->used) oldest = entry;
  }
  CachedBlock& entry = *oldest;
  if (window_.data >= entry.text.data() && window_.data < entry.text.data() + entry.text.size()) forgetWindow();
  entry.block = block;
  entry.used = uses_;
  entry.lost = !source_->readBlock(block, entry.text).ok();
  if (entry.lost) {
    // What cannot be read back shows as NULs, with the line feeds it had at
    // its end, so that the lines are counted as before.
    std::size_t length = blockStart_[block + 1] - blockStart_[block];
    std::size_t lineFeeds = blockLineFeeds_[block + 1] - blockLineFeeds_[block];
    entry.text.assign(length - lineFeeds, '\0');
    entry.text.append(lineFeeds, '\n');
    lost_ = true;
  }
  return entry;
}

PieceTable::Chunk PieceTable::chunkFrom(std::size_t pos) const {
  Spot s = locate(pos);
  const Piece& piece = pieces_[s.index];
  std::size_t within = pos - s.start;
  if (piece.added) return {added_.data() + piece.start + within, pos, piece.length - within};
  std::size_t sourcePos = piece.start + within;
  std::size_t block = blockOf(sourcePos);
  const std::string& text = cachedBlock(block).text;
  std::size_t inBlock = sourcePos - blockStart_[block];
  return {text.data() + inBlock, pos, std::min(piece.length - within, text.size() - inBlock)};
}

PieceTable::Chunk PieceTable::chunkBefore(std::size_t pos) const {
  Spot s = locate(pos - 1);
  const Piece& piece = pieces_[s.index];
  std::size_t within = pos - s.start;
  if (piece.added) return {added_.data() + piece.start, s.start, within};
  std::size_t sourceEnd = piece.start + within;
  std::size_t block = blockOf(sourceEnd - 1);
  const std::string& text = cachedBlock(block).text;
  std::size_t from = std::max(piece.start, blockStart_[block]);
  return {text.data() + (from - blockStart_[block]), pos - (sourceEnd - from), sourceEnd - from};
}

std::uint8_t PieceTable::atElsewhere(std::size_t pos) const {
  Chunk chunk = chunkFrom(pos);
  window_ = chunk;
  return static_cast<std::uint8_t>(chunk.data[0]);
}

// The title asks for the cursor's line at every key: the shorter side of
// the block is counted.
std::size_t PieceTable::sourceLineFeedsBefore(std::size_t sourcePos) const {
  std::size_t block = blockOf(sourcePos);
  std::size_t inBlock = sourcePos - blockStart_[block];
  if (inBlock == 0) return blockLineFeeds_[block];
  const std::string& text = cachedBlock(block).text;
  if (inBlock <= text.size() / 2) return blockLineFeeds_[block] + countByteIn(text.data(), inBlock, '\n');
  return blockLineFeeds_[block + 1] - countByteIn(text.data() + inBlock, text.size() - inBlock, '\n');
}

std::size_t PieceTable::lineFeedsIn(const Piece& piece, std::size_t from, std::size_t to) const {
  if (from == to) return 0;
  if (from == 0 && to == piece.length) return piece.lineFeeds;
  if (piece.added) return countByteIn(added_.data() + piece.start + from, to - from, '\n');
  return sourceLineFeedsBefore(piece.start + to) - sourceLineFeedsBefore(piece.start + from);
}

std::size_t PieceTable::lineFeedsBefore(std::size_t pos) const {
  Spot s = locate(pos);
  if (s.index == pieces_.size()) return s.lineFeedsBefore;
  return s.lineFeedsBefore + lineFeedsIn(pieces_[s.index], 0, pos - s.start);
}

namespace {

// The offset of line feed number `n` (from 0) in `bytes`, which hold more.
std::size_t lineFeedAt(const char* bytes, std::size_t length, std::size_t n) {
  const char* p = bytes - 1;
  for (std::size_t k = 0; k <= n; ++k)
    p = static_cast<const char*>(std::memchr(p + 1, '\n', length - static_cast<std::size_t>(p + 1 - bytes)));
  return static_cast<std::size_t>(p - bytes);
}

}  // namespace

std::size_t PieceTable::afterLineFeed(std::size_t n) const {
  Spot s = locateLineFeed(n);
  const Piece& piece = pieces_[s.index];
  std::size_t skip = n - s.lineFeedsBefore;  // the piece's line feeds before the one looked for
  if (piece.added) return s.start + lineFeedAt(added_.data() + piece.start, piece.length, skip) + 1;
  std::size_t wanted = sourceLineFeedsBefore(piece.start) + skip;  // in the file's text
  std::size_t block = static_cast<std::size_t>(
      std::upper_bound(blockLineFeeds_.begin(), blockLineFeeds_.end(), wanted) - blockLineFeeds_.begin() - 1);
  const std::string& text = cachedBlock(block).text;
  std::size_t found = blockStart_[block] + lineFeedAt(text.data(), text.size(), wanted - blockLineFeeds_[block]);
  return s.start + (found - piece.start) + 1;
}

void PieceTable::insert(std::size_t pos, std::string_view bytes) {
  if (bytes.empty()) return;
  forgetWindow();
  std::size_t lineFeeds = countByteIn(bytes.data(), bytes.size(), '\n');
  Spot s = locate(pos);
  std::size_t addedAt = added_.size();
  added_.append(bytes);
  size_ += bytes.size();
  lineFeeds_ += lineFeeds;
  Piece fresh{true, addedAt, bytes.size(), lineFeeds};
  if (pos == s.start && s.index > 0) {
    // Typing goes on at the end of the piece it made last.
    Piece& before = pieces_[s.index - 1];
    if (before.added && before.start + before.length == addedAt) {
      spot_ = {s.index - 1, s.start - before.length, s.lineFeedsBefore - before.lineFeeds};
      before.length += fresh.length;
      before.lineFeeds += fresh.lineFeeds;
      return;
    }
  }
  auto at = pieces_.begin() + static_cast<std::ptrdiff_t>(s.index);
  if (pos == s.start) {
    pieces_.insert(at, fresh);
    return;
  }
  Piece& cut = *at;
  std::size_t within = pos - s.start;
  // The side counted is the shorter one.
  std::size_t leftFeeds = within <= cut.length / 2 ? lineFeedsIn(cut, 0, within)
                                                   : cut.lineFeeds - lineFeedsIn(cut, within, cut.length);
  Piece right{cut.added, cut.start + within, cut.length - within, cut.lineFeeds - leftFeeds};
  cut.length = within;
  cut.lineFeeds = leftFeeds;
  pieces_.insert(at + 1, {fresh, right});
}

void PieceTable::erase(std::size_t pos, std::size_t length) {
  if (length == 0) return;
  forgetWindow();
  Spot s = locate(pos);
  std::size_t end = pos + length;
  std::size_t first = s.index;
  std::size_t last = first;  // one past the last piece touched
  std::size_t start = s.start;
  std::size_t removedFeeds = 0;
  std::vector<Piece> kept;
  while (start < end) {
    const Piece& piece = pieces_[last];
    std::size_t from = last == first ? pos - start : 0;
    std::size_t to = std::min(piece.length, end - start);
    std::size_t goneFeeds = lineFeedsIn(piece, from, to);
    removedFeeds += goneFeeds;
    std::size_t fromFeeds = from > 0 ? lineFeedsIn(piece, 0, from) : 0;
    if (from > 0) kept.push_back({piece.added, piece.start, from, fromFeeds});
    if (to < piece.length)
      kept.push_back({piece.added, piece.start + to, piece.length - to, piece.lineFeeds - fromFeeds - goneFeeds});
    start += piece.length;
    ++last;
  }
  auto at = pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                          pieces_.begin() + static_cast<std::ptrdiff_t>(last));
  pieces_.insert(at, kept.begin(), kept.end());
  size_ -= length;
  lineFeeds_ -= removedFeeds;
  spot_ = s;
}

std::size_t PieceTable::readMore() {
  if (readDone_) return 0;
  TextSource::Scanned scanned = source_->scanBlock(scanned_);
  if (scanned != TextSource::Scanned::block) {
    endReading(scanned == TextSource::Scanned::stopped);
    return 0;
  }
  std::size_t length = scanned_.size();
  std::size_t lineFeeds = countByteIn(scanned_.data(), length, '\n');
  std::size_t sourceEnd = blockStart_.back();
  blockStart_.push_back(sourceEnd + length);
  blockLineFeeds_.push_back(blockLineFeeds_.back() + lineFeeds);
  noteUtf8(scanned_);
  if (length > 0) {
    Piece* last = pieces_.empty() ? nullptr : &pieces_.back();
    if (last && !last->added && last->start + last->length == sourceEnd) {
      last->length += length;
      last->lineFeeds += lineFeeds;
      if (spot_.index == pieces_.size()) spot_ = {};
    } else {
      pieces_.push_back({false, sourceEnd, length, lineFeeds});
    }
    size_ += length;
    lineFeeds_ += lineFeeds;
  }
  // The first blocks stay, for the first screen; later ones only when asked for.
  for (CachedBlock& entry : cache_) {
    if (entry.block != static_cast<std::size_t>(-1)) continue;
    entry.block = blockStart_.size() - 2;
    entry.text.swap(scanned_);
    break;
  }
  return length;
}

// A character the block ends in waits for the next block to be judged.
void PieceTable::noteUtf8(std::string_view block) {
  if (!validUtf8_) return;
  std::string joined;
  if (!utf8Held_.empty()) {
    joined = utf8Held_;
    joined.append(block);
    block = joined;
  }
  std::size_t held = utf8StartAtEnd(block);
  std::string_view complete = block.substr(0, block.size() - held);
  if (asciiRun(complete) != complete.size()) {
    asciiOnly_ = false;
    validUtf8_ = isValidUtf8(complete);
  }
  utf8Held_.assign(block.substr(block.size() - held));
}

void PieceTable::endReading(bool stopped) {
  readDone_ = true;
  readStopped_ = stopped;
  if (!utf8Held_.empty()) {
    asciiOnly_ = false;
    validUtf8_ = validUtf8_ && isValidUtf8(utf8Held_);
    utf8Held_.clear();
  }
}

namespace {

// File bytes that follow each other go to the writer as one run.
class RunJoiner {
 public:
  explicit RunJoiner(PieceWriter& out) : out_(out) {}
  bool add(const FileRun& run) {
    if (held_.length > 0 && held_.fd == run.fd && held_.offset + held_.length == run.offset) {
      held_.length += run.length;
      return true;
    }
    if (!flush()) return false;
    held_ = run;
    return true;
  }
  bool text(std::string_view bytes) { return flush() && out_.text(bytes); }
  bool flush() {
    if (held_.length == 0) return true;
    FileRun run = std::exchange(held_, FileRun{});
    return out_.fileBytes(run.fd, run.offset, run.length);
  }

 private:
  PieceWriter& out_;
  FileRun held_;
};

Status refused() { return Status::failure("The text could not be written"); }

}  // namespace

// Reading on to the file's end adds to the text only at its end, where no
// one who holds a place in the text is: the table itself is not const then.
Status PieceTable::writeTo(PieceWriter& out, LineEnds form, bool fillLost) const {
  auto* self = const_cast<PieceTable*>(this);
  while (self->reading()) self->readMore();
  // A reading stopped by a change leaves the text as far as it got: that much
  // is written, as it shows.
  bool copies = source_->unchanged();
  RunJoiner runs(out);
  for (const Piece& piece : pieces_) {
    if (piece.added) {
      if (!runs.text(std::string_view(added_).substr(piece.start, piece.length))) return refused();
      continue;
    }
    for (std::size_t from = piece.start, end = piece.start + piece.length; from < end;) {
      std::size_t block = blockOf(from);
      std::size_t to = std::min(end, blockStart_[block + 1]);
      std::optional<FileRun> run;
      if (copies && from == blockStart_[block] && to == blockStart_[block + 1])
        run = source_->blockAsWritten(block, form);
      if (run) {
        if (!runs.add(*run)) return refused();
      } else {
        const CachedBlock& cached = cachedBlock(block);
        if (cached.lost && !fillLost) return source_->status();
        std::string_view bytes = std::string_view(cached.text).substr(from - blockStart_[block], to - from);
        if (!runs.text(bytes)) return refused();
      }
      from = to;
    }
  }
  if (!runs.flush()) return refused();
  // Copied by the kernel, the file's bytes are the text's only if it stayed as it was.
  if (copies && !source_->unchanged())
    return Status::failure("The file was changed by another program while it was saved");
  return {};
}

bool PieceTable::writeForCrash(CrashTextWrite write, void* context) const {
  for (const Piece& piece : pieces_) {
    if (piece.added) {
      if (!write(context, std::string_view(added_).substr(piece.start, piece.length))) return false;
      continue;
    }
    for (std::size_t from = piece.start, end = piece.start + piece.length; from < end;) {
      std::size_t block = blockOf(from);
      std::size_t to = std::min(end, blockStart_[block + 1]);
      std::string_view text;
      if (!source_->readBlockForCrash(block, text)) return false;
      if (!write(context, text.substr(from - blockStart_[block], to - from))) return false;
      from = to;
    }
  }
  return true;
}

Status PieceTable::keepReadableThrough(const std::string& hostPath) const {
  return source_->keepReadableThrough(hostPath);
}

}  // namespace vorn
