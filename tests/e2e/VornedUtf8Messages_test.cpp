// The editor around a text in a UTF-8 locale: messages, prompts, the title
// line, the menu and the listing show UTF-8 as its characters; prompts take
// what the text takes and refuse the rest with the text's message; a search
// that ignores case folds one character to one.
#include <dirent.h>

#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

// How the editor starts: its environment and the locale.
struct Start {
  std::vector<std::pair<std::string, std::string>> env = {};
  std::string locale = "C.UTF-8";
};

// The editor on REPORT.TXT holding `content`.
struct Editing {
  explicit Editing(const std::string& content, const Start& start = {}) {
    dir.write("REPORT.TXT", content);
    LaunchOptions options = editorOptions(dir, {.args = {"report.txt"}, .env = start.env});
    options.locale = start.locale;
    session.emplace(options);
    EXPECT_TRUE(session->waitForText("VORN Editor"));
  }

  TempDir dir;
  std::optional<PtySession> session;
};

const Start pcText{.env = {{"VORN_CHARSET", "pc"}}};

// The entries of a directory, "." and ".." left out.
std::vector<std::string> entriesOf(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(path.c_str());
  while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (dir) ::closedir(dir);
  return names;
}

TEST(VornedUtf8Messages, NotFoundShowsTheTermInTheTextsCharacters) {
  struct Case {
    const char* what;
    std::string content;
    Start start;
    std::string term;
  };
  const std::vector<Case> cases = {
      {"a UTF-8 text, the euro sign", "K\xC3\xB6ln\r\n", {}, "\xE2\x82\xAC" "uro"},
      {"a UTF-8 text, wide characters", "K\xC3\xB6ln\r\n", {}, "\xE6\xBC\xA2\xE8\xAA\x9E"},  // 漢語
      {"a UTF-8 text, letters with vowel signs and a virama", "K\xC3\xB6ln\r\n", {},
       "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87"},  // नमस्ते
      {"a PC text, a letter of the code page", "K\x94ln\r\n", pcText, "\xC3\xA4"},        // ä
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editing e(c.content, c.start);
    e.session->type(keys::ctrl('F'));
    ASSERT_TRUE(typeWhenShown(*e.session, "Find:", c.term + keys::enter));
    EXPECT_TRUE(e.session->waitForRow(24, " Not found: " + c.term)) << e.session->row(24);
    ASSERT_TRUE(quitWithoutSaving(*e.session));
  }
}

// ß is one character: it matches ß and its capital ẞ, never "ss"; the count
// says how many were replaced.
TEST(VornedUtf8Search, IgnoringCaseFoldsOneCharacterToOneAndCountsTheReplacements) {
  Editing e("Stra\xC3\x9F" "e Ma\xC3\x9F Masse GRO\xE1\xBA\x9E\r\n");
  e.session->type(keys::ctrl('R'));
  ASSERT_TRUE(typeWhenShown(*e.session, "Replace:", "\xC3\x9F" + keys::enter));
  ASSERT_TRUE(typeWhenShown(*e.session, "With:", "X" + keys::enter));
  ASSERT_TRUE(typeWhenShown(*e.session, "Replace this one?", "a"));
  EXPECT_TRUE(e.session->waitForRow(24, " Replaced: 3")) << e.session->row(24);
  ASSERT_TRUE(saveWith(*e.session, keys::enter));
  EXPECT_TRUE(e.session->waitForExit());
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "StraXe MaX Masse GROX\r\n");
}

// The Filename prompt takes 漢 and €, Backspace takes e with its accent at
// once; the name typed reaches the save whole, as the Save Error shows.
TEST(VornedUtf8Prompts, TheFilenamePromptTakesAnyCharacterAndBackspaceTakesOneWhole) {
  Editing e("K\xC3\xB6ln\r\n");
  const std::string name = "\xE6\xBC\xA2\xE2\x82\xAC.txt";
  ASSERT_TRUE(saveWith(*e.session, "missing/" + name + "e\xCC\x81" + keys::backspace));
  EXPECT_TRUE(e.session->waitForText("Filename: missing/" + name + " ")) << e.session->screen();  // é gone
  EXPECT_EQ(e.session->cursor(), std::make_pair(12, 43));
  e.session->type(keys::enter);
  ASSERT_TRUE(e.session->waitForText("Save Error")) << e.session->screen();
  EXPECT_TRUE(e.session->waitForText("  missing/" + name)) << e.session->screen();
  e.session->type(" ");
  ASSERT_TRUE(waitUntilGone(*e.session, "Save Error"));
  ASSERT_TRUE(saveWith(*e.session, name + keys::enter));
  EXPECT_TRUE(e.session->waitForExit());
  EXPECT_FALSE(e.dir.exists(".txt"));
  EXPECT_EQ(e.dir.read(name), "K\xC3\xB6ln\r\n");
  EXPECT_EQ(entriesOf(e.dir.path()).size(), 2u);
}

// What the answer's set lacks is refused, with the message the text gives.
TEST(VornedPcPrompts, ACharacterTheCodePageLacksIsRefusedWithTheTextsMessage) {
  struct Case {
    const char* what;
    Start start;
    std::string keys;
    std::string prompt;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"find in a PC text", pcText, keys::ctrl('F'), "Find:", " Character not in the code page"},
      {"the Filename prompt in the C locale", {.locale = "C"}, keys::f10, "Filename:",
       " Character not in the code page"},
      {"go to line", pcText, keys::ctrl('G'), "Line number:", " Only the digits 0 to 9 can be typed here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editing e("plain\r\n", c.start);
    e.session->type(c.keys);
    ASSERT_TRUE(typeWhenShown(*e.session, c.prompt, "\xE2\x82\xAC"));  // €
    EXPECT_TRUE(e.session->waitForText(c.message)) << e.session->screen();
    e.session->type("7");
    EXPECT_TRUE(e.session->waitForText(c.prompt + " 7")) << e.session->screen();
  }
}

// 漢字 keeps its bytes through the upper-casing of names; E9 is no UTF-8 and
// shows as its PC glyph, Θ, in the colours swapped.
TEST(VornedUtf8Names, TheTitleTheMenuAndTheListingShowANamesCharacters) {
  const std::string cjk = "\xE6\xBC\xA2\xE5\xAD\x97";
  {
    TempDir dir;
    dir.write(cjk + ".txt", "text\r\n");
    PtySession s(editorOptions(dir, {.args = {cjk + ".txt"}}));
    ASSERT_TRUE(s.waitForText("VORN Editor"));
    EXPECT_NE(s.row(1).find(" " + cjk + ".TXT"), std::string::npos) << s.row(1);
    ASSERT_TRUE(quitWithoutSaving(s));
  }
  {
    TempDir dir;
    dir.write("\xE9.txt", "text\r\n");
    PtySession s(editorOptions(dir, {.args = {"\xE9.txt"}}));
    ASSERT_TRUE(s.waitForText("VORN Editor"));
    std::u32string cells = cellsOf(s.row(1));
    std::size_t at = cells.find(U"\u0398.TXT");
    ASSERT_NE(at, std::u32string::npos) << s.row(1);
    int col = static_cast<int>(at);
    EXPECT_NE(s.colours(1, col).background, s.colours(1, col + 1).background);
    ASSERT_TRUE(quitWithoutSaving(s));
  }
  {
    TempDir dir;
    dir.write("\xE8\xAA\x9E.txt", "text\r\n");  // 語
    PtySession s(editorOptions(dir, {.args = {cjk + ".txt"}}));
    ASSERT_TRUE(s.waitForText("Selection?"));
    EXPECT_EQ(s.row(2), "Cannot find file named  " + cjk + ".TXT");  // the name as the command tail gives it
    EXPECT_EQ(s.row(4), "         1. Create a new file called  " + cjk + ".TXT");
    s.type("3");
    ASSERT_TRUE(typeWhenShown(s, "Enter directory", keys::enter));
    EXPECT_TRUE(s.waitForText("\xE8\xAA\x9E.txt")) << s.screen();
  }
}

}  // namespace
}  // namespace vorn::test::e2e
