/*
 * Upper-cases, trims and wraps texts as bytes; only the upper-casing asks whether they are UTF-8.
 */
#include "runtime/core/Texts.h"

#include "runtime/core/CodePage437.h"
#include "runtime/core/Utf8.h"

namespace vorn {

Text toUpperCase(std::string_view text) {
  Text upper(text);
  // A UTF-8 text keeps every byte beyond ASCII: the PC's table would turn
  // them into other characters.
  bool pcText = !isValidUtf8(text);
  for (char& c : upper) {
    auto byte = static_cast<std::uint8_t>(c);
    if (pcText || byte < 0x80) c = static_cast<char>(cp437::toUpper(byte));
  }
  return upper;
}

Text charToString(char c) { return Text(1, c); }

Text stripLeadingBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? Text() : Text(text.substr(first));
}

std::vector<Text> breakAtBlanks(std::string_view text, std::size_t width) {
  std::vector<Text> lines;
  while (text.size() > width) {
    // The search includes the byte at `width`, so a word that fills the line exactly stays whole:
    // "abc de" at width 3 gives "abc" and "de".
    std::size_t blank = text.rfind(' ', width);
    // A blank at 0 would make an empty line, so the cut goes to `width` then.
    std::size_t cut = blank == std::string_view::npos || blank == 0 ? width : blank;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut < text.size() && text[cut] == ' ' ? cut + 1 : cut);
  }
  lines.emplace_back(text);
  return lines;
}

}  // namespace vorn
