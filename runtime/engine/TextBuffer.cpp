#include "runtime/engine/TextBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/core/CodePage437.h"

namespace vorn {

namespace {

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

// How many of the `length` bytes at `bytes` are `byte`, eight at a time: in
// each word the bytes that equal it become zero, and a zero byte, exactly
// those, gets its top bit set; the top bits, moved down, are summed in each
// byte of a word for up to 255 words, then the eight sums added up.
// Counting every line of a big text is then several times quicker than byte
// by byte (and than a population count where the processor is not known to
// have one).
std::size_t countIn(const char* bytes, std::size_t length, std::uint8_t byte) {
  constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL;
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t lowBytes = 0x00ff00ff00ff00ffULL;
  const std::uint64_t pattern = ones * byte;
  std::size_t count = 0;
  std::size_t i = 0;
  while (i + 8 <= length) {
    std::uint64_t sums = 0;
    for (int words = 0; words < 255 && i + 8 <= length; ++words, i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      std::uint64_t x = word ^ pattern;
      sums += ~(((x & low7) + low7) | x | low7) >> 7;
    }
    std::uint64_t pairSums = (sums & lowBytes) + ((sums >> 8) & lowBytes);
    count += static_cast<std::size_t>((pairSums * 0x0001000100010001ULL) >> 48);
  }
  for (; i < length; ++i) count += static_cast<std::uint8_t>(bytes[i]) == byte;
  return count;
}

}  // namespace

TextBuffer::TextBuffer(Text text, std::size_t gap, std::size_t indexBlock)
    : growth_(gap), data_(std::move(text)), lines_(indexBlock) {
  // The gap goes into the room the text's storage has spare, so that taking
  // the text over copies nothing; only a text without any is moved.
  std::size_t room = data_.capacity() - data_.size();
  gapStart_ = data_.size();
  data_.resize(gapStart_ + (room > 0 ? std::min(gap, room) : gap));
  gapEnd_ = data_.size();
}

TextParts TextBuffer::parts() const {
  std::string_view stored = data_;
  return {stored.substr(0, gapStart_), stored.substr(gapEnd_)};
}

Text TextBuffer::release() {
  indexBuilt_ = false;  // no use counting the lines of bytes that leave
  moveGap(size());
  data_.resize(gapStart_);
  gapEnd_ = gapStart_ = 0;
  Text text = std::move(data_);
  data_.clear();
  return text;
}

Text TextBuffer::slice(std::size_t pos, std::size_t length) const {
  Text out;
  out.reserve(length);
  Piece p[2];
  int n = pieces(pos, pos + length, p);
  for (int i = 0; i < n; ++i) out.append(p[i].bytes, p[i].length);
  return out;
}

bool TextBuffer::holds(std::size_t pos, std::string_view bytes) const {
  if (pos + bytes.size() > size()) return false;
  Piece p[2];
  int n = pieces(pos, pos + bytes.size(), p);
  for (int i = 0; i < n; ++i)
    if (bytes.substr(p[i].offset - pos, p[i].length) != std::string_view(p[i].bytes, p[i].length)) return false;
  return true;
}

int TextBuffer::pieces(std::size_t from, std::size_t to, Piece out[2]) const {
  int n = 0;
  if (from < gapStart_) {
    std::size_t end = std::min(to, gapStart_);
    if (end > from) out[n++] = {data_.data() + from, from, end - from};
  }
  std::size_t start = std::max(from, gapStart_);
  if (to > start) out[n++] = {data_.data() + start + gapLength(), start, to - start};
  return n;
}

void TextBuffer::moveGap(std::size_t pos) {
  if (pos == gapStart_) return;
  // The bytes between `pos` and the gap change sides: from `from` to `to`.
  std::size_t count = pos < gapStart_ ? gapStart_ - pos : pos - gapStart_;
  std::size_t from = pos < gapStart_ ? pos : gapEnd_;
  std::size_t to = pos < gapStart_ ? gapEnd_ - count : gapStart_;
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
  std::size_t grown = size() + needed + std::max(growth_, size() / 32);
  Text bigger(grown, '\0');
  std::memcpy(bigger.data(), data_.data(), gapStart_);
  std::memcpy(bigger.data() + grown - after, data_.data() + gapEnd_, after);
  data_.swap(bigger);
  gapEnd_ = grown - after;
  if (indexBuilt_) buildIndex();
}

void TextBuffer::insert(std::size_t pos, std::string_view bytes) {
  if (bytes.empty()) return;
  reserveGap(bytes.size());
  moveGap(pos);
  std::memcpy(data_.data() + gapStart_, bytes.data(), bytes.size());
  gapStart_ += bytes.size();
  indexStored(gapStart_ - bytes.size(), gapStart_, +1);
}

void TextBuffer::erase(std::size_t pos, std::size_t length) {
  if (length == 0) return;
  moveGap(pos);
  indexStored(gapEnd_, gapEnd_ + length, -1);
  gapEnd_ += length;
}

void TextBuffer::indexStored(std::size_t from, std::size_t to, long sign) const {
  if (!indexBuilt_) return;
  std::size_t block = lines_.blockSize();
  for (std::size_t start = from - from % block; start < to; start += block) {
    std::size_t begin = std::max(start, from);
    std::size_t end = std::min(start + block, to);
    // A whole block whose bytes go holds none afterwards: nothing to count.
    bool wholeBlockGoes = sign < 0 && begin == start && end == start + block;
    std::size_t count = wholeBlockGoes ? lines_.in(start / block) : countIn(data_.data() + begin, end - begin, '\n');
    if (count > 0) lines_.add(start / block, sign * static_cast<long>(count));
  }
}

void TextBuffer::buildIndex() const {
  lines_.reset(data_.size());
  indexBuilt_ = true;
  indexStored(0, gapStart_, +1);
  indexStored(gapEnd_, data_.size(), +1);
}

void TextBuffer::indexLines() const {
  if (!indexBuilt_) buildIndex();
}

std::size_t TextBuffer::findByte(std::uint8_t byte, std::size_t from, std::size_t to) const {
  Piece p[2];
  int n = pieces(from, to, p);
  for (int i = 0; i < n; ++i) {
    const void* hit = std::memchr(p[i].bytes, byte, p[i].length);
    if (hit) return p[i].offset + static_cast<std::size_t>(static_cast<const char*>(hit) - p[i].bytes);
  }
  return to;
}

std::size_t TextBuffer::findByteBack(std::uint8_t byte, std::size_t from, std::size_t to) const {
  Piece p[2];
  int n = pieces(from, to, p);
  for (int i = n - 1; i >= 0; --i) {
    const void* hit = memrchr(p[i].bytes, byte, p[i].length);
    if (hit) return p[i].offset + static_cast<std::size_t>(static_cast<const char*>(hit) - p[i].bytes);
  }
  return npos;
}

std::size_t TextBuffer::countByte(std::uint8_t byte, std::size_t from, std::size_t to) const {
  Piece p[2];
  int n = pieces(from, to, p);
  std::size_t count = 0;
  for (int i = 0; i < n; ++i)
    count += countIn(p[i].bytes, p[i].length, byte);
  return count;
}

// A line's ends are looked for among the bytes near `pos` first; further
// away the index answers, so that one huge line costs no more than a short one.
std::size_t TextBuffer::lineStart(std::size_t pos) const {
  std::size_t near = pos > lines_.blockSize() ? pos - lines_.blockSize() : 0;
  std::size_t lf = findByteBack('\n', near, pos);
  if (lf != npos) return lf + 1;
  return near == 0 ? 0 : startOfLine(lineOf(pos));
}

std::size_t TextBuffer::lineEnd(std::size_t pos) const {
  std::size_t near = pos + std::min(size() - pos, lines_.blockSize());
  std::size_t lf = findByte('\n', pos, near);
  if (lf < near || near == size()) return lf;
  std::size_t line = lineOf(pos);
  return line + 1 < lineCount() ? startOfLine(line + 1) - 1 : size();
}

std::size_t TextBuffer::lineOf(std::size_t pos) const {
  std::size_t block = lines_.blockSize();
  // Within the first block the bytes are counted: the first screen does not
  // wait for the whole text's lines.
  if (!indexBuilt_ && pos <= block) return countByte('\n', 0, pos);
  indexLines();
  std::size_t first = stored(pos) / block;
  return lines_.before(first) + countByte('\n', offsetOf(first * block), pos);
}

std::size_t TextBuffer::startOfLine(std::size_t line) const {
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
  indexLines();
  return lines_.total() + 1;
}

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
  if (pattern.empty() || pattern.size() > size()) return npos;
  std::size_t last = size() - pattern.size();
  std::uint8_t first = static_cast<std::uint8_t>(pattern[0]);
  const auto& fold = foldTable();
  for (std::size_t pos = from; pos <= last; ++pos) {
    if (matchCase) {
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
  std::size_t pos = std::min(before, size() - pattern.size() + 1);
  while (pos > 0) {
    --pos;
    if (matchesAt(pattern, pos, matchCase)) return pos;
  }
  return npos;
}

}  // namespace vorn
