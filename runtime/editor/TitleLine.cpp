#include "runtime/editor/TitleLine.h"

#include <string>

namespace vorn {

Text titleLine(const TitleInfo& info, std::size_t width) {
  Text line = " " + info.title + "   Line " + std::to_string(info.line) + "  Col " +
              std::to_string(info.column) + "   " + (info.autoIndent ? "Indent" : "      ") + " " +
              (info.insertMode ? "Insert   " : "Overwrite") + "   ";
  line.append(info.charset).append(10 - info.charset.size(), ' ');
  if (line.size() >= width) return line.substr(0, width);
  std::size_t room = width - line.size();
  const Text& name = info.fileName;
  line += name.size() > room ? name.substr(name.size() - room) : name;
  return line;
}

}  // namespace vorn
