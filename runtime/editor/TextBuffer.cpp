/*
 * Stores text around a movable gap and answers searches and line questions over it. Slices, byte
 * searches and counts go through pieces(), which splits a text range at the gap; pattern matching
 * reads byte by byte through at(). An insertion grows the gap if needed, brings it to the edit and
 * fills its front, while an erasure widens it over the removed bytes. Both edits also correct the
 * line anchor, which the const line queries move as they answer, so two threads must not ask one
 * buffer for lines at once.
 */
#include "runtime/editor/TextBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/core/CodePage437.h"

namespace vorn {

namespace {

// Built once, on the first call. Both sides of a comparison go through it, so only equality of the
// folded bytes matters.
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

// The gap starts behind the text: 5 bytes with a gap of 4 give 9 bytes of storage and a gap of [5,
// 9).
TextBuffer::TextBuffer(std::string_view text, std::size_t gap) : growth_(gap), data_(text.size() + gap) {
  std::copy(text.begin(), text.end(), data_.begin());
  gapStart_ = text.size();
  gapEnd_ = data_.size();
}

std::string_view TextBuffer::whole() {
  moveGap(size());
  return std::string_view(data_.data(), size());
}

Text TextBuffer::slice(std::size_t pos, std::size_t length) const {
  Text out;
  out.reserve(length);
  Piece p[2];
  int n = pieces(pos, pos + length, p);
  for (int i = 0; i < n; ++i) out.append(p[i].bytes, p[i].length);
  return out;
}

// Empty pieces are left out, so an empty range gives 0. With the gap at [4, 7), the range [2, 6)
// gives text 2-3 from storage 2 and text 4-5 from storage 7.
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
  if (pos < gapStart_) {
    std::size_t count = gapStart_ - pos;
    // The two ranges overlap when more bytes move than the gap is long, hence memmove.
    std::memmove(data_.data() + gapEnd_ - count, data_.data() + pos, count);
    gapStart_ -= count;
    gapEnd_ -= count;
  } else if (pos > gapStart_) {
    std::size_t count = pos - gapStart_;
    std::memmove(data_.data() + gapStart_, data_.data() + gapEnd_, count);
    gapStart_ += count;
    gapEnd_ += count;
  }
}

void TextBuffer::reserveGap(std::size_t needed) {
  if (gapLength() >= needed) return;
  std::size_t after = data_.size() - gapEnd_;
  // Growing by at least half keeps repeated insertions from copying the whole text each time. The
  // new block is allocated before any member changes, so a failed allocation leaves the text
  // intact.
  std::size_t grown = std::max(data_.size() + needed, data_.size() * 3 / 2) + growth_;
  std::vector<char> bigger(grown);
  std::memcpy(bigger.data(), data_.data(), gapStart_);
  std::memcpy(bigger.data() + grown - after, data_.data() + gapEnd_, after);
  data_.swap(bigger);
  gapEnd_ = grown - after;
}

// `bytes` must not point into this buffer: growing or moving the gap would shift or free them
// before they are copied.
void TextBuffer::insert(std::size_t pos, std::string_view bytes) {
  if (bytes.empty()) return;
  reserveGap(bytes.size());
  moveGap(pos);
  std::memcpy(data_.data() + gapStart_, bytes.data(), bytes.size());
  gapStart_ += bytes.size();
  // An insertion exactly at the anchor leaves it alone, as the new bytes lie behind it.
  if (pos < anchorOffset_) {
    anchorOffset_ += bytes.size();
    anchorLine_ += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  }
}

// The range must end within size(), since gapEnd_ advances unchecked.
void TextBuffer::erase(std::size_t pos, std::size_t length) {
  if (length == 0) return;
  if (anchorOffset_ > pos) {
    std::size_t end = std::min(anchorOffset_, pos + length);
    // Counted before the gap swallows the bytes. With the anchor at 10, erasing [4, 7) moves it to
    // 7; erasing [8, 13) counts only [8, 10) and leaves it at 8.
    anchorLine_ -= countByte('\n', pos, end);
    anchorOffset_ = anchorOffset_ >= pos + length ? anchorOffset_ - length : pos;
  }
  moveGap(pos);
  gapEnd_ += length;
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
  // The later piece goes first, so the first hit is the last in the text.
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
    count += static_cast<std::size_t>(std::count(p[i].bytes, p[i].bytes + p[i].length, static_cast<char>(byte)));
  return count;
}

// A line feed belongs to the line it ends, because the search stops short of `pos`.
std::size_t TextBuffer::lineStart(std::size_t pos) const {
  std::size_t lf = findByteBack('\n', 0, pos);
  return lf == npos ? 0 : lf + 1;
}

std::size_t TextBuffer::lineEnd(std::size_t pos) const { return findByte('\n', pos, size()); }

std::size_t TextBuffer::lineOf(std::size_t pos) const {
  if (pos >= anchorOffset_)
    anchorLine_ += countByte('\n', anchorOffset_, pos);
  else
    anchorLine_ -= countByte('\n', pos, anchorOffset_);
  anchorOffset_ = pos;
  return anchorLine_;
}

std::size_t TextBuffer::startOfLine(std::size_t line) const {
  std::size_t pos = lineStart(anchorOffset_);
  std::size_t current = lineOf(pos);
  while (current < line) {
    std::size_t lf = lineEnd(pos);
    if (lf == size()) break;
    pos = lf + 1;
    ++current;
  }
  while (current > line) {
    // pos - 1 is the line feed ending the previous line; searching before it finds that line's
    // start.
    pos = lineStart(pos - 1);
    --current;
  }
  // Leaves the anchor at the answer, so the next question nearby counts little.
  lineOf(pos);
  return pos;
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
  // The length check also keeps the unsigned subtraction below from wrapping.
  if (pattern.empty() || pattern.size() > size()) return npos;
  std::size_t last = size() - pattern.size();
  std::uint8_t first = static_cast<std::uint8_t>(pattern[0]);
  const auto& fold = foldTable();
  for (std::size_t pos = from; pos <= last; ++pos) {
    if (matchCase) {
      // The search covers possible starts only: 10 bytes and a pattern of 3 give last = 7, and a
      // result of 8 means none is left.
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
  // One past the first start tried, as the loop steps down before it compares. A match may reach
  // beyond `before`; only its start must lie ahead of it.
  std::size_t pos = std::min(before, size() - pattern.size() + 1);
  while (pos > 0) {
    --pos;
    if (matchesAt(pattern, pos, matchCase)) return pos;
  }
  return npos;
}

}  // namespace vorn
