#pragma once
// The text being edited, as one gap buffer of bytes: the bytes before the gap
// lie at the front of `data_`, the bytes after it at the back, and the gap
// moves to where an edit happens, so typing costs nothing per byte already
// there. Line feed (10) ends a line; every other byte is kept as it is.
// Line numbers come from one cached (offset, line) anchor that edits keep
// true, so asking near the last answer only counts the bytes in between.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/Text.h"

namespace vorn {

class TextBuffer {
 public:
  // `gap`: the room made at each growth; tests take a tiny one so that
  // every edit crosses the gap's edges.
  static constexpr std::size_t defaultGap = 4096;
  explicit TextBuffer(std::string_view text = {}, std::size_t gap = defaultGap);

  std::size_t size() const { return data_.size() - gapLength(); }
  std::uint8_t at(std::size_t pos) const {
    return static_cast<std::uint8_t>(pos < gapStart_ ? data_[pos] : data_[pos + gapLength()]);
  }
  Text slice(std::size_t pos, std::size_t length) const;
  Text text() const { return slice(0, size()); }
  // The whole text in one piece, without a copy (the gap moves to the end,
  // which needs no memory: it works when memory has run out). Valid until
  // the next edit.
  std::string_view whole();
  // The text before and after the gap, where it lies; only read (a crash
  // handler reads them).
  std::string_view beforeGap() const { return {data_.data(), gapStart_}; }
  std::string_view afterGap() const { return {data_.data() + gapEnd_, data_.size() - gapEnd_}; }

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

  // The first match of `pattern` at or after `from`; npos when there is none.
  std::size_t find(std::string_view pattern, std::size_t from, bool matchCase) const;
  // The last match of `pattern` that starts before `before`; npos when there is none.
  std::size_t findBack(std::string_view pattern, std::size_t before, bool matchCase) const;

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::size_t gapLength() const { return gapEnd_ - gapStart_; }
  void moveGap(std::size_t pos);
  void reserveGap(std::size_t needed);
  // The stored bytes as up to two contiguous pieces covering [from, to).
  struct Piece {
    const char* bytes;
    std::size_t offset;  // text offset of bytes[0]
    std::size_t length;
  };
  int pieces(std::size_t from, std::size_t to, Piece out[2]) const;
  bool matchesAt(std::string_view pattern, std::size_t pos, bool matchCase) const;

  std::size_t growth_;
  std::vector<char> data_;
  std::size_t gapStart_ = 0;
  std::size_t gapEnd_ = 0;
  mutable std::size_t anchorOffset_ = 0;  // anchorLine_ line feeds lie before it
  mutable std::size_t anchorLine_ = 0;
};

}  // namespace vorn
