#include "runtime/engine/TitleLine.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TitleInfo info(std::size_t line, std::size_t column, const Text& name, bool changed = false,
               std::string_view charset = "PC-437", std::string_view lineEnds = "CRLF") {
  return TitleInfo{"VORN Editor", line, column, true, true, name, changed, charset, lineEnds};
}

// The fields stand where they stood as the numbers grow (up to their width),
// and the name keeps its place.
TEST(TitleLine, FieldsDoNotMoveAsTheNumbersGrow) {
  Text small = titleLine(info(1, 1, "A.TXT"), 78);
  for (auto [line, column] : {std::pair<std::size_t, std::size_t>{99, 9}, {12345, 123}}) {
    Text big = titleLine(info(line, column, "A.TXT"), 78);
    EXPECT_EQ(big.find("Col"), small.find("Col")) << big;
    EXPECT_EQ(big.find("A.TXT"), small.find("A.TXT")) << big;
    EXPECT_EQ(big.size(), small.size());
  }
}

TEST(TitleLine, AChangedTextIsMarked) {
  Text clean = titleLine(info(1, 1, "A.TXT"), 78);
  Text changed = titleLine(info(1, 1, "A.TXT", true), 78);
  EXPECT_EQ(clean.find('*'), Text::npos);
  EXPECT_NE(changed.find("* A.TXT"), Text::npos) << changed;
  // The mark takes a place that is blank in the unmarked row, so the width stays.
  EXPECT_EQ(changed.size(), clean.size());
}

// The set and the line ends share a field: the name stays where it is, and
// at 80 columns (78 inside the frame) a name of 15 shows whole.
TEST(TitleLine, TheCharacterSetAndLineEndsStandInAFieldOfTheirOwn) {
  Text pc = titleLine(info(1, 1, "A.TXT"), 78);
  Text utf8 = titleLine(info(1, 1, "A.TXT", false, "UTF-8", "LF"), 78);
  EXPECT_NE(pc.find("Insert    PC-437 CRLF "), Text::npos) << pc;
  EXPECT_NE(utf8.find("Insert    UTF-8 LF "), Text::npos) << utf8;
  EXPECT_EQ(utf8.find("A.TXT"), pc.find("A.TXT"));
  Text name = "LONGER.NAME.TXT";
  EXPECT_TRUE(titleLine(info(1, 1, name, true), 78).ends_with("CRLF * " + name));
}

TEST(TitleLine, ALongNameIsCutAtTheFrontWithAMark) {
  Text name = "C:\\SOME\\DEEP\\DIRECTORY\\TREE\\REPORT.TXT";
  Text title = titleLine(info(1, 1, name), 78);
  EXPECT_EQ(title.size(), 78u);
  std::size_t cut = title.find("...");
  ASSERT_NE(cut, Text::npos) << title;
  // What follows the three dots must be an unbroken tail of the name.
  EXPECT_TRUE(name.ends_with(title.substr(cut + 3))) << title;
  EXPECT_TRUE(title.ends_with("REPORT.TXT"));
  // A row too short for the fields shows what fits of them.
  EXPECT_EQ(titleLine(info(1, 1, name), 20).size(), 20u);
}

// A UTF-8 name is cut by its columns, between characters: 漢 takes two.
TEST(TitleLine, AUtf8NameIsCutByColumnsBetweenCharacters) {
  Text name;
  for (int i = 0; i < 30; ++i) name += "\xE6\xBC\xA2";
  TitleInfo utf8 = info(1, 1, name);
  utf8.nameCharset = CharsetKind::utf8;
  Text title = titleLine(utf8, 78);
  std::size_t cut = title.find("...");
  ASSERT_NE(cut, Text::npos) << title;
  Text shown = title.substr(cut + 3);
  EXPECT_TRUE(name.ends_with(shown));
  EXPECT_EQ(shown.size() % 3, 0u);  // whole characters
  EXPECT_LE(cut + 3 + shown.size() / 3 * 2, 78u);
  EXPECT_GE(cut + 3 + shown.size() / 3 * 2, 77u);
}

}  // namespace
}  // namespace vorn
