/*
 * Sorts the command line into a request, a start position and the words of a name, in one pass
 * from the left. The helpers turn a word into a value or nothing, and the reader tries its cases
 * in a fixed order. Help, version and an unknown option end the pass at once and leave nameWords
 * empty.
 */
#include "runtime/services/CommandOptions.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace vorn {

namespace {

// A count of digits only; the largest count for one that does not fit.
std::optional<std::uint64_t> countIn(std::string_view digits) {
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t count = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // On overflow from_chars leaves count untouched, at 0, so the largest value has to be given
  // here.
  if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
  return count;
}

// +LINE or +LINE:COLUMN.
std::optional<LineColumn> startPositionIn(std::string_view argument) {
  if (!argument.starts_with('+')) return std::nullopt;
  argument.remove_prefix(1);
  std::size_t colon = argument.find(':');
  std::optional<std::uint64_t> line = countIn(argument.substr(0, colon));
  if (!line) return std::nullopt;
  if (colon == std::string_view::npos) return LineColumn{*line, 1};
  std::optional<std::uint64_t> column = countIn(argument.substr(colon + 1));
  if (!column) return std::nullopt;
  return LineColumn{*line, *column};
}

bool looksLikeOption(std::string_view argument) { return argument.size() > 1 && argument.starts_with('-'); }

}  // namespace

CommandOptions readCommandOptions(const std::vector<std::string>& arguments, bool takesStartPosition) {
  CommandOptions options;
  std::size_t next = 0;
  for (; next < arguments.size(); ++next) {
    const std::string& argument = arguments[next];
    if (argument == "--") {
      ++next;
      break;
    }
    if (argument == "--help" || argument == "--version") {
      options.request = argument == "--help" ? CommandOptions::Request::help : CommandOptions::Request::version;
      return options;
    }
    if (std::optional<LineColumn> start = takesStartPosition ? startPositionIn(argument) : std::nullopt) {
      options.start = start;
      continue;
    }
    // "+x" is no position and has no dash, so it falls through to the break and begins the name.
    if (looksLikeOption(argument)) {
      options.request = CommandOptions::Request::unknownOption;
      options.unknownOption = argument;
      return options;
    }
    break;
  }
  options.nameWords.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  return options;
}

}  // namespace vorn
