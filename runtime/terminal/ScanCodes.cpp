#include <string_view>

#include "runtime/terminal/KeyEvent.h"

namespace vorn::scan {

// The letter keys in the order of their scan codes, row by row of the PC
// keyboard: Q at 16, A at 30, Z at 44.
std::uint8_t altLetter(char letter) {
  constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr std::uint8_t rowStart[] = {16, 30, 44};
  char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
  for (int row = 0; row < 3; ++row) {
    std::size_t at = rows[row].find(lower);
    if (lower != '\0' && at != std::string_view::npos) return static_cast<std::uint8_t>(rowStart[row] + at);
  }
  return 0;
}

std::uint8_t altDigit(char digit) {
  if (digit < '0' || digit > '9') return 0;
  return digit == '0' ? 129 : static_cast<std::uint8_t>(120 + (digit - '1'));
}

}  // namespace vorn::scan
