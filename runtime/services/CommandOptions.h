#pragma once
// The usual conventions of a command line, read before a program starts:
// --help and --version, "--" before a name that looks like an option, the
// editor's +LINE[:COLUMN], and the words of the file name after them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// A place in a text by line and column, both counted from 1.
struct LineColumn {
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  bool operator==(const LineColumn&) const = default;
};

struct CommandOptions {
  enum class Request { run, help, version, unknownOption };
  Request request = Request::run;
  std::string unknownOption;           // the option not known, to name it
  std::optional<LineColumn> start;     // +LINE[:COLUMN], where the program takes it
  std::vector<std::string> nameWords;  // the file name's words, as the host gave them
};

// Options stand before the name: the first argument that is none, and every
// one after it, are the name's words; so is every argument after "--". "-"
// alone is a name. With `takesStartPosition`, +LINE and +LINE:COLUMN (digits
// only; a number too large for the count is its largest value) are options.
CommandOptions readCommandOptions(const std::vector<std::string>& arguments, bool takesStartPosition);

}  // namespace vorn
