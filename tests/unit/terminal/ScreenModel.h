#pragma once
// A small terminal for tests: it understands the escape sequences the
// painter writes (CUP, CUF, ED, SGR, CR, LF, private modes) and records
// anything else that would be a control code on a real terminal.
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
  bool cursorVisible = true;
  bool scrolled = false;          // a line feed at the bottom row
  bool strayControl = false;      // a control code outside a known sequence
  bool unknownSequence = false;   // an escape sequence the model does not know

 private:
  int rows_, cols_;
  std::vector<std::vector<ModelCell>> cells_;
  int row_ = 0, col_ = 0;
  std::uint8_t attr_ = 7;

  std::size_t applySequence(std::string_view bytes);
  void applySgr(const std::vector<int>& params);
  void put(char32_t glyph);
};

}  // namespace vorn::test
