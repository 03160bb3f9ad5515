#include "runtime/editor/TitleLine.h"

#include <string>

namespace vorn {

namespace {

constexpr std::size_t lineDigits = 6;
constexpr std::size_t columnDigits = 4;
constexpr std::size_t charsetWidth = 6;  // PC-437, UTF-8
constexpr std::string_view cutMark = "...";

// `text` left-aligned in a field of `width` (a longer one widens it).
Text fieldText(std::string_view text, std::size_t width) {
  Text padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

// A number left-aligned in a field of `width` (longer numbers widen it).
Text field(std::size_t number, std::size_t width) { return fieldText(std::to_string(number), width); }

// The end of the name, where the file's own name stands, with a mark where
// it was cut.
Text fitName(const Text& name, std::size_t room) {
  if (name.size() <= room) return name;
  if (room <= cutMark.size()) return name.substr(name.size() - room);
  return Text(cutMark) + name.substr(name.size() - (room - cutMark.size()));
}

}  // namespace

Text titleLine(const TitleInfo& info, std::size_t width) {
  Text line = " " + info.title + "  Line " + field(info.line, lineDigits) + "  Col " +
              field(info.column, columnDigits) + "  " + (info.autoIndent ? "Indent" : "      ") + " " +
              (info.insertMode ? "Insert   " : "Overwrite") + " " + fieldText(info.charset, charsetWidth) + " " +
              (info.changed ? "*" : " ") + " ";
  if (line.size() >= width) return line.substr(0, width);
  return line + fitName(info.fileName, width - line.size());
}

}  // namespace vorn
