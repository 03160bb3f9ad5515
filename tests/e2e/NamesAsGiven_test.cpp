// File names as the user gives them: the file is looked up under the name
// exactly as given before any case-ignoring match, and a new file is made
// under that name, while the title line and the menu still show it in upper
// case.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/harness/CleanEnd.h"
#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

std::set<std::string> namesIn(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().filename());
  return names;
}

struct TwoCases {
  const char* name;
  const char* text;   // the file's only line, after its blank control character
  const char* other;  // the file that must stay as it is
};
const TwoCases twoCases[] = {{"readme", "small letters", "README"}, {"README", "CAPITALS", "readme"}};

void writeBoth(const TempDir& dir) {
  dir.write("readme", " small letters\n");
  dir.write("README", " CAPITALS\n");
}

TEST(NamesAsGiven, TheEditorOpensEachOfTwoNamesDifferingInCaseByItsOwnName) {
  for (const TwoCases& c : twoCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeBoth(dir);
    PtySession s(editorOptions(dir, {.args = {c.name}}));
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    EXPECT_TRUE(s.waitForText(c.text)) << s.screen();
    EXPECT_NE(s.row(1).find(" README "), std::string::npos) << s.row(1);  // in upper case either way
    s.type("+");
    ASSERT_TRUE(saveWith(s, keys::enter));
    expectCleanEnd(s);
    EXPECT_TRUE(dir.read(c.name).starts_with("+ "s + c.text)) << dir.read(c.name);
    EXPECT_EQ(dir.read(c.other), " "s + (c.other == "README"s ? "CAPITALS" : "small letters") + "\n");
  }
}

TEST(NamesAsGiven, ThePrintProgramPrintsEachOfTwoNamesDifferingInCaseByItsOwnName) {
  for (const TwoCases& c : twoCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeBoth(dir);
    PtySession s(LaunchOptions{.program = programPath("vornprint"),
                               .args = {c.name},
                               .env = {{"VORN_PRINTER", dir.path("out.prn")}},
                               .unsetEnv = {},
                               .workingDirectory = dir.path()});
    ASSERT_TRUE(s.waitForRow(1, "Printing README . . .")) << s.screen();
    expectCleanEnd(s);
    EXPECT_EQ(dir.read("out.prn"), c.text + "\r\r\n"s);
  }
}

// A name no file has, given on the command line or typed at "Enter new
// filename": menu choice 1, a letter, F10 and Enter make the file under that
// name, byte for byte, and under no other.
TEST(NamesAsGiven, ANewFileIsMadeUnderTheNameAsGiven) {
  struct Case {
    std::string given;   // on the command line
    std::string typed;   // at "Enter new filename", when not empty
    std::string shown;   // in the menu for the name made
    std::string made;
  };
  const Case cases[] = {
      {"notes.txt", "", " NOTES.TXT", "notes.txt"},
      {"Mixed Case.txt", "", " MIXED CASE.TXT", "Mixed Case.txt"},
      {"missing.txt", "other.txt", "OTHER.TXT", "other.txt"},
      {"\xE6\xBC\xA2\xE5\xAD\x97.txt", "", "", "\xE6\xBC\xA2\xE5\xAD\x97.txt"},  // 漢字.txt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.made);
    TempDir dir;
    PtySession s(editorOptions(dir, {.args = {c.given}}));
    ASSERT_TRUE(s.waitForRow(9, "         Selection?")) << s.screen();
    if (!c.typed.empty()) {
      s.type("2");
      ASSERT_TRUE(typeWhenShown(s, "Enter new filename:", c.typed + keys::enter));
      ASSERT_TRUE(s.waitForRow(2, "Cannot find file named " + c.shown)) << s.screen();
      ASSERT_TRUE(s.waitForRow(9, "         Selection?")) << s.screen();
    } else if (!c.shown.empty()) {
      EXPECT_EQ(s.row(2), "Cannot find file named " + c.shown);
    }
    s.type("1");
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    s.type("Z");
    ASSERT_TRUE(saveWith(s, keys::enter));
    expectCleanEnd(s);
    EXPECT_EQ(namesIn(dir), std::set<std::string>{c.made});
    EXPECT_EQ(dir.read(c.made), "Z");
  }
}

}  // namespace
}  // namespace vorn::test::e2e
