// Texts the editor must carry through untouched: every byte value, very big
// files and very long lines; and keys arriving faster than they are read.
#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

// Opens `file` (already in `dir`), types `keys` and saves under its name,
// answering Y when asked whether to replace the file.
void editAndSave(const TempDir& dir, const std::string& file, const std::string& typed,
                 bool asked = false) {
  PtySession s(editorOptions(dir, {.args = {file}}));
  ASSERT_TRUE(s.waitForText("VORN Editor", Milliseconds(60000))) << s.screen();
  s.type(typed);
  ASSERT_TRUE(saveWith(s, keys::enter, Milliseconds(60000))) << s.screen();
  if (asked) {
    ASSERT_TRUE(typeWhenShown(s, "Replace it? (Y/N)", "Y")) << s.screen();
  }
  ASSERT_TRUE(s.waitForExit(Milliseconds(60000)));
  EXPECT_TRUE(s.exitStatus()->exited);
  EXPECT_TRUE(s.modesRestored());
}

// The text ends at the first Ctrl-Z; before it, a file whose lines all end
// in one form (these do: LF, or CR LF) comes back as it was, a CR that ends
// no line included.
std::string asSaved(const std::string& file) { return file.substr(0, file.find('\x1a')); }

TEST(FaultsBytes, EveryByteValueSurvivesLoadAndSave) {
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    if (b != 0x1a) bytes += static_cast<char>(b);
  // Twice, the second time after a line feed of its own; then the end mark.
  std::string file = bytes + "\n" + bytes + "\x1a" "after the end\r\n";
  TempDir dir;
  dir.write("ALL.TXT", file);
  editAndSave(dir, "all.txt", "", true);
  EXPECT_EQ(dir.read("ALL.TXT"), asSaved(file));
}

// The text ends at the first Ctrl-Z. When more than line ends follow it the
// editor says so at its start, and a save under the file's name asks before
// the rest is lost; one last Ctrl-Z, as old files end, goes without a word.
TEST(FaultsBytes, BytesAfterACtrlZAreToldOfBeforeTheyAreLost) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  const struct {
    const char* what;
    std::string file;
    std::string said;  // on the status line at the start; empty: the key summary
  } cases[] = {
      {"every byte value", everyByte,
       " The text ends at a Ctrl-Z: 229 bytes after it are not shown"},
      {"a long rest", "kept\r\n\x1a" + std::string(1233, 'r') + "\n",
       " The text ends at a Ctrl-Z: 1,234 bytes after it are not shown"},
      {"one byte", "kept\r\n\x1ar", " The text ends at a Ctrl-Z: 1 byte after it is not shown"},
      {"one last Ctrl-Z", "kept\r\n\x1a", ""},
      {"a last Ctrl-Z and a line end", "kept\r\n\x1a\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("CUT.TXT", c.file);
    PtySession s(editorOptions(dir, {.args = {"cut.txt"}}));
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    if (c.said.empty()) {
      EXPECT_TRUE(s.waitForText("F1 Help")) << s.screen();
      EXPECT_EQ(s.screen().find("Ctrl-Z:"), std::string::npos) << s.screen();
      ASSERT_TRUE(saveWith(s, keys::enter));
    } else {
      EXPECT_TRUE(s.waitForRow(24, c.said)) << s.screen();
      ASSERT_TRUE(saveWith(s, keys::enter));
      ASSERT_TRUE(s.waitForText("Replace it? (Y/N)")) << s.screen();
      EXPECT_TRUE(s.waitForText("Text Cut Short"));
      s.typeEsc();  // any key but Y goes back to the text
      ASSERT_TRUE(waitUntilGone(s, "Replace it?"));
      EXPECT_EQ(dir.read("CUT.TXT"), c.file);
      // The message was for the start only; the question comes each time.
      EXPECT_TRUE(s.waitForText("F1 Help")) << s.screen();
      ASSERT_TRUE(saveWith(s, keys::enter));
      ASSERT_TRUE(typeWhenShown(s, "Replace it? (Y/N)", "y")) << s.screen();
    }
    ASSERT_TRUE(s.waitForExit()) << s.screen();
    EXPECT_TRUE(s.modesRestored());
    EXPECT_EQ(dir.read("CUT.TXT"), asSaved(c.file));
  }
}

TEST(FaultsBytes, BigFilesAndLongLinesAreEditedWhole) {
  std::string lines;
  while (lines.size() < (50u << 20)) lines += "a line of some length, as texts have them\r\n";
  std::string oneLine(10u << 20, 'x');
  struct Case {
    const char* what;
    std::string file;
  };
  for (const Case& c : {Case{"50 MB of lines", lines}, Case{"a 10 MB line", oneLine}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("BIG.TXT", c.file);
    // A character typed at the end of the text (F6).
    editAndSave(dir, "big.txt", keys::f6 + "!");
    std::string saved = dir.read("BIG.TXT");
    EXPECT_EQ(saved.size(), c.file.size() + 1);
    EXPECT_TRUE(saved == c.file + "!") << "the saved text differs";
  }
}

TEST(FaultsBytes, ABurstOfKeysInTheEditorIsTyping) {
  std::string burst;
  for (int i = 0; i < 2000; ++i) burst += "line " + std::to_string(i) + "\r";
  TempDir dir;
  dir.write("REPORT.TXT", "end\r\n");
  editAndSave(dir, "report.txt", burst);
  std::string expected;
  for (int i = 0; i < 2000; ++i) expected += "line " + std::to_string(i) + "\r\n";
  EXPECT_TRUE(dir.read("REPORT.TXT") == expected + "end\r\n") << "the saved text differs";
}

TEST(FaultsBytes, ABurstOfKeysOutsideTheEditorIsSurvived) {
  TempDir dir;
  PtySession s(editorOptions(dir, {.args = {"missing.txt"}}));
  ASSERT_TRUE(s.waitForText("Selection?"));
  // Keys that only show the menu again, far more than the type-ahead holds:
  // the ones it has no room for are lost, so a choice may need typing again.
  s.type(std::string(5000, 'x'));
  bool answered = false;
  for (int tries = 0; tries < 50 && !answered; ++tries) {
    s.type("2");
    answered = s.waitForText("Enter new filename", Milliseconds(500));
  }
  ASSERT_TRUE(answered) << s.screen();
  s.type(keys::enter);
  ASSERT_TRUE(s.waitForText("Selection?"));
  s.type("4");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_TRUE(s.exitStatus()->exited);
  EXPECT_TRUE(s.modesRestored());
}

}  // namespace
}  // namespace vorn::test::e2e
