/*
 * Plays the bytes a painter writes onto a grid of cells so that tests can look at the resulting
 * screen. The apply loop consumes the bytes in order, hands escape sequences to applySequence and
 * glyphs to put, and all of them share the cursor, the current attribute and the scroll region.
 * Input the model can't interpret sets a flag that stays set, and the loop goes on. No partial
 * sequence is carried over between calls, so a call must not end inside one.
 */
#include "tests/unit/terminal/ScreenModel.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "runtime/core/CodePage437.h"

namespace vorn::test {
namespace {

// ANSI colour number to the PC's colour order.
constexpr std::array<std::uint8_t, 8> pcColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

ScreenModel::ScreenModel(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(rows, std::vector<ModelCell>(cols)), bottom_(rows - 1) {}

void ScreenModel::lineFeed() {
  // Only the region's bottom row scrolls. With 25 rows and a region of 0..23, a cursor on row 24
  // neither scrolls nor moves. The column stays as it is.
  if (row_ == bottom_) {
    scrollRows(top_, bottom_, 1);
    if (top_ == 0 && bottom_ == rows_ - 1) scrolled = true;
  } else if (row_ + 1 < rows_) {
    ++row_;
  }
}

void ScreenModel::scrollRows(int top, int bottom, int lines) {
  for (int i = 0; i < std::abs(lines); ++i) {
    if (lines > 0) {
      // The erase shifts the later rows up, so the blank row goes in at index bottom itself. For
      // 2..5, old rows 3..5 become 2..4, the blank becomes 5 and row 6 is back in its place.
      cells_.erase(cells_.begin() + top);
      cells_.insert(cells_.begin() + bottom, std::vector<ModelCell>(cols_, blank()));
    } else {
      cells_.erase(cells_.begin() + bottom);
      cells_.insert(cells_.begin() + top, std::vector<ModelCell>(cols_, blank()));
    }
  }
}

void ScreenModel::apply(std::string_view bytes) {
  while (!bytes.empty()) {
    auto byte = static_cast<std::uint8_t>(bytes[0]);
    std::size_t taken = 1;
    if (byte == 0x1B && bytes.size() >= 2 && (bytes[1] == '7' || bytes[1] == '8')) {
      if (bytes[1] == '7') {
        saved_ = Saved{row_, col_, attr_, cursorVisible};
      } else {
        // Without an earlier save this restores the defaults: home position, attribute 7, cursor
        // visible. The scroll region is not part of the saved state.
        row_ = saved_.row, col_ = saved_.col, attr_ = saved_.attr, cursorVisible = saved_.cursorVisible;
      }
      taken = 2;
    } else if (byte == 0x1B) {
      taken = applySequence(bytes);
    } else if (byte == '\r') {
      col_ = 0;
    } else if (byte == '\n') {
      lineFeed();
    } else if (byte == '\t') {
      // Tab stops are 8 columns apart: column 3 goes to 8, column 8 to 16, and on 80 columns 75
      // stops at 79.
      col_ = std::min((col_ / 8 + 1) * 8, cols_ - 1);
    } else if (byte < 0x20 || byte == 0x7F) {
      strayControl = true;
    } else {
      char32_t c = byte;
      taken = byte < 0x80 ? 1 : cp437::decodeUtf8(bytes, c);
      if (taken == 0) {
        strayControl = true;
        // Step over one byte, since a length of 0 would keep the loop from ever ending.
        taken = 1;
      } else if (c >= 0x80 && c <= 0x9F) {
        strayControl = true;
      }
      put(c);
    }
    bytes.remove_prefix(taken);
  }
}

// Auto-margin is off: the last column is overwritten, never wrapped.
void ScreenModel::put(char32_t glyph) {
  cells_[row_][col_] = ModelCell{glyph, attr_};
  if (col_ + 1 < cols_) ++col_;
}

std::size_t ScreenModel::applySequence(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[1] != '[') {
    unknownSequence = true;
    // Only the ESC is consumed; the bytes after it are then read as ordinary input.
    return 1;
  }
  std::size_t i = 2;
  bool priv = bytes[i] == '?';
  if (priv) ++i;
  std::vector<int> params;
  // -1 marks an omitted parameter, which param() replaces by its fallback: "[;5H" gives {-1, 5},
  // so row 0, column 4.
  int value = -1;
  for (; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (c == ';') {
      params.push_back(value);
      value = -1;
    } else {
      break;
    }
  }
  // The last parameter has no semicolon after it. This also keeps params from being empty: a bare
  // "[m" gives {-1}, which applySgr takes as a reset.
  params.push_back(value);
  if (i >= bytes.size()) {
    unknownSequence = true;
    return bytes.size();
  }
  char final = bytes[i];
  auto param = [&](std::size_t n, int fallback) { return n < params.size() && params[n] >= 0 ? params[n] : fallback; };
  if (priv && (final == 'h' || final == 'l')) {
    if (param(0, 0) == 25) cursorVisible = final == 'h';
  } else if (final == 'H') {
    row_ = std::clamp(param(0, 1) - 1, 0, rows_ - 1);
    col_ = std::clamp(param(1, 1) - 1, 0, cols_ - 1);
  } else if (final == 'C') {
    col_ = std::min(col_ + param(0, 1), cols_ - 1);
  } else if (final == 'D') {
    col_ = std::max(col_ - param(0, 1), 0);
  } else if (final == 'G') {
    col_ = std::clamp(param(0, 1) - 1, 0, cols_ - 1);
  } else if (final == 'r' && !priv) {
    int top = param(0, 1) - 1, bottom = param(1, rows_) - 1;
    // A region of one row or one reaching past the screen is ignored, yet the cursor still goes
    // home.
    if (top < bottom && bottom < rows_) top_ = top, bottom_ = bottom;
    row_ = col_ = 0;
  } else if (final == 'L' && !priv) {
    // As on DEC terminals the cursor goes to the first column.
    if (row_ >= top_ && row_ <= bottom_) scrollRows(row_, bottom_, -std::min(param(0, 1), bottom_ - row_ + 1));
    col_ = 0;
  } else if ((final == '@' || final == 'P') && (row_ < top_ || row_ > bottom_)) {
    // Outside the scroll region xterm and libvterm neither insert nor delete.
  } else if (final == '@') {
    auto& line = cells_[row_];
    // Capped at the cells from the cursor to the line's end: at column 78 of 80, a count of 5
    // becomes 2.
    int n = std::min(param(0, 1), cols_ - col_);
    line.insert(line.begin() + col_, n, blank());
    line.resize(cols_);
  } else if (final == 'P') {
    auto& line = cells_[row_];
    int n = std::min(param(0, 1), cols_ - col_);
    line.erase(line.begin() + col_, line.begin() + col_ + n);
    line.resize(cols_, blank());
  } else if (final == 'J' && param(0, 0) == 2) {
    for (auto& line : cells_) std::fill(line.begin(), line.end(), ModelCell{U' ', attr_});
  } else if (final == 'm') {
    applySgr(params);
  } else {
    unknownSequence = true;
  }
  return i + 1;
}

void ScreenModel::applySgr(const std::vector<int>& params) {
  // The low four bits hold the foreground, bits 4 to 6 the background, bit 7 blinking. From 7,
  // "31;44" gives 0x04, then 0x14.
  for (int p : params) {
    if (p <= 0) attr_ = 7;
    else if (p >= 30 && p <= 37) attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | pcColour[p - 30]);
    else if (p >= 90 && p <= 97) attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | (pcColour[p - 90] + 8));
    else if (p >= 40 && p <= 47) attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | (pcColour[p - 40] << 4));
    else if (p == 5) attr_ |= 0x80;
    else if (p == 25) attr_ &= 0x7F;
    else unknownSequence = true;
  }
}

}  // namespace vorn::test
