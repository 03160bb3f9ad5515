#include "runtime/engine/TitleLine.h"

#include <charconv>
#include <iterator>
#include <string>

#include "runtime/screen/TextCells.h"

namespace vorn {

namespace {

// Narrow enough that at 80 columns a name of 15 keeps its room beside the
// character set and the line ends.
constexpr std::size_t lineDigits = 5;
constexpr std::size_t columnDigits = 3;
constexpr std::size_t formWidth = 11;  // PC-437 CRLF, UTF-8 LF
constexpr std::string_view cutMark = "...";

// `text` left-aligned in a field of `width` (a longer one widens it).
void appendField(Text& line, std::string_view text, std::size_t width) {
  line.append(text);
  if (text.size() < width) line.append(width - text.size(), ' ');
}

// A number left-aligned in a field of `width` (longer numbers widen it).
void appendField(Text& line, std::size_t number, std::size_t width) {
  char digits[24];
  char* end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
  appendField(line, std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

// The end of the name, where the file's own name stands, with a mark where
// it was cut.
void appendName(Text& line, std::string_view name, CharsetKind set, std::size_t room) {
  if (textColumns(name, set) <= room) {
    line.append(name);
  } else if (room <= cutMark.size()) {
    line.append(textEndInColumns(name, set, room));
  } else {
    line.append(cutMark).append(textEndInColumns(name, set, room - cutMark.size()));
  }
}

}  // namespace

// Built in one string: it is drawn again for every key.
Text titleLine(const TitleInfo& info, std::size_t width) {
  Text line;
  line.reserve(width);
  line.append(" ").append(info.title).append(" Line ");
  appendField(line, info.line, lineDigits);
  line.append(" Col ");
  appendField(line, info.column, columnDigits);
  line.append(" ").append(info.autoIndent ? "Indent" : "      ").append(" ");
  line.append(info.insertMode ? "Insert   " : "Overwrite").append(" ");
  std::size_t formEnd = line.size() + formWidth;
  line.append(info.charset).append(" ").append(info.lineEnds);
  if (line.size() < formEnd) line.append(formEnd - line.size(), ' ');
  line.append(" ").append(info.changed ? "*" : " ").append(" ");
  if (info.readPercent) {
    line.append("Reading ");
    appendField(line, *info.readPercent, 0);
    line.append("% ");
  }
  if (line.size() >= width) {
    line.resize(width);
    return line;
  }
  appendName(line, info.fileName, info.nameCharset, width - line.size());
  return line;
}

}  // namespace vorn
