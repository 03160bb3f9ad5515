/*
 * Pins down how the words of a command line divide into a request, an optional start position and
 * the words of a file name. One table gives the whole result for each list of arguments, including
 * where options end and the name begins. Two smaller tests cover a caller that takes no start
 * position and options that are unknown.
 */
#include "runtime/services/CommandOptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorn {
namespace {

using Request = CommandOptions::Request;

TEST(CommandOptions, OptionsBeforeTheNameAndTheNamesWordsAfter) {
  // A line number too big for 64 bits is expected to become this largest value, as
  // 99999999999999999999 does, while its column 3 is kept.
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::vector<std::string> arguments;
    Request request;
    std::optional<LineColumn> start;
    std::vector<std::string> nameWords;
  };
  // In "+3 --version x" the position read before the request is kept as 3:1, but x after it does
  // not become a name word.
  const Case cases[] = {
      {{}, Request::run, std::nullopt, {}},
      {{"notes.txt"}, Request::run, std::nullopt, {"notes.txt"}},
      {{"my", "notes.txt"}, Request::run, std::nullopt, {"my", "notes.txt"}},
      {{"--help"}, Request::help, std::nullopt, {}},
      {{"+3", "--version", "x"}, Request::version, LineColumn{3, 1}, {}},
      {{"--", "--help"}, Request::run, std::nullopt, {"--help"}},
      {{"--", "+5", "--"}, Request::run, std::nullopt, {"+5", "--"}},
      {{"a", "--help"}, Request::run, std::nullopt, {"a", "--help"}},  // after the name, a word of it
      {{"-"}, Request::run, std::nullopt, {"-"}},
      {{"+500", "big.txt"}, Request::run, LineColumn{500, 1}, {"big.txt"}},
      {{"+12:7", "big.txt"}, Request::run, LineColumn{12, 7}, {"big.txt"}},
      {{"+1", "+2", "x"}, Request::run, LineColumn{2, 1}, {"x"}},  // the last one counts
      {{"+99999999999999999999:3", "x"}, Request::run, LineColumn{most, 3}, {"x"}},
      {{"+", "x"}, Request::run, std::nullopt, {"+", "x"}},  // no digits: a name
      {{"+5x"}, Request::run, std::nullopt, {"+5x"}},
      {{"+5:"}, Request::run, std::nullopt, {"+5:"}},
      {{"+-5"}, Request::run, std::nullopt, {"+-5"}},
      {{""}, Request::run, std::nullopt, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    CommandOptions options = readCommandOptions(c.arguments, true);
    EXPECT_EQ(options.request, c.request);
    EXPECT_EQ(options.start, c.start);
    EXPECT_EQ(options.nameWords, c.nameWords);
  }
}

// With false as the second argument "+5" is no option, so it opens the name and x follows it.
TEST(CommandOptions, WithoutStartPositionsAPlusBeginsTheName) {
  CommandOptions options = readCommandOptions({"+5", "x"}, false);
  EXPECT_EQ(options.request, Request::run);
  EXPECT_EQ(options.start, std::nullopt);
  EXPECT_EQ(options.nameWords, (std::vector<std::string>{"+5", "x"}));
}

TEST(CommandOptions, AnUnknownOptionIsNamed) {
  // A lone "-" is a name word and "--" ends the options, but "---" is neither of these.
  for (std::string option : {"-x", "--frobnicate", "-help", "---"}) {
    CommandOptions options = readCommandOptions({option, "x"}, true);
    EXPECT_EQ(options.request, Request::unknownOption) << option;
    EXPECT_EQ(options.unknownOption, option);
  }
}

}  // namespace
}  // namespace vorn
