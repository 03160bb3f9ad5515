#pragma once
// A small terminal for tests: it understands the escape sequences the
// painter writes (CUP, CUF, CUB, CHA, ED, SGR, CR, LF, private modes, the
// scroll region, IL, ICH, DCH, cursor save and restore) and records anything
// else that would be a control code on a real terminal. Blanks it makes
// take the current colours without blinking; a restored cursor gets back
// its visibility too, and ICH and DCH do nothing outside the scroll region,
// as in libvterm and xterm.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vorn::test {

struct ModelCell {
  char32_t glyph = U' ';
  std::uint8_t attr = 7;
};

class ScreenModel {
 public:
  ScreenModel(int rows, int cols);
  void apply(std::string_view bytes);

  const ModelCell& at(int row, int col) const { return cells_[row][col]; }
  int row() const { return row_; }
  int col() const { return col_; }
  int regionTop() const { return top_; }
  int regionBottom() const { return bottom_; }
  bool cursorVisible = true;
  bool scrolled = false;          // the whole screen scrolled (a line feed at its bottom row)
  bool strayControl = false;      // a control code outside a known sequence
  bool unknownSequence = false;   // an escape sequence the model does not know

 private:
  int rows_, cols_;
  std::vector<std::vector<ModelCell>> cells_;
  int row_ = 0, col_ = 0;
  std::uint8_t attr_ = 7;
  int top_ = 0, bottom_;  // the scroll region
  struct Saved {
    int row = 0, col = 0;
    std::uint8_t attr = 7;
    bool cursorVisible = true;
  } saved_;

  std::size_t applySequence(std::string_view bytes);
  void applySgr(const std::vector<int>& params);
  void put(char32_t glyph);
  void lineFeed();
  ModelCell blank() const { return ModelCell{U' ', static_cast<std::uint8_t>(attr_ & 0x7F)}; }
  // Rows top..bottom move up by `lines` (down when negative).
  void scrollRows(int top, int bottom, int lines);
};

}  // namespace vorn::test
