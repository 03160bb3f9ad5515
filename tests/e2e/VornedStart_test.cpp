// The editor program's start: the command line, the missing-argument
// message, an existing file, and the menu for a file that is not there.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

void expectMenuFor(const PtySession& s, std::string_view givenName) {
  EXPECT_EQ(s.row(0), "");
  EXPECT_EQ(s.row(1), "");
  EXPECT_EQ(s.row(2), "Cannot find file named "s + std::string(givenName));
  EXPECT_EQ(s.row(3), "");
  EXPECT_EQ(s.row(4), "         1. Create a new file called "s + std::string(givenName));
  EXPECT_EQ(s.row(5), "         2. Enter a new filename");
  EXPECT_EQ(s.row(6), "         3. View directory/select file");
  EXPECT_EQ(s.row(7), "         4. Exit editor");
  EXPECT_EQ(s.row(8), "");
  EXPECT_EQ(s.row(9), "         Selection?");
}

constexpr std::string_view newFilenamePrompt = "         Enter new filename:";
constexpr std::string_view directoryPrompt = "         Enter directory or <ENTER> for default:";

// The editor started on a name that no file has; the menu is up.
struct Menu {
  explicit Menu(std::string name = "new.txt") : session(editorOptions(dir, {.args = {name}})) {
    EXPECT_TRUE(session.waitForRow(9, "         Selection?")) << session.screen();
  }
  // Choice 2, then `name` and Enter at its prompt.
  testing::AssertionResult enterNewFilename(const std::string& name) {
    session.type("2");
    return answerPrompt(newFilenamePrompt, name + keys::enter);
  }
  // Choice 3, then `directory` and Enter at its prompt.
  testing::AssertionResult viewDirectory(const std::string& directory) {
    session.type("3");
    return answerPrompt(directoryPrompt, directory + keys::enter);
  }
  // The menu's prompts stand on row 11.
  testing::AssertionResult answerPrompt(std::string_view prompt, std::string_view typed) {
    if (testing::AssertionResult shown = session.waitForRow(11, prompt); !shown) return shown;
    session.type(typed);
    return testing::AssertionSuccess();
  }
  TempDir dir;
  PtySession session;
};

TEST(EditorStart, NoNameOrOnlyBlanksAsksForOne) {
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"   "}, {"", ""}}) {
    TempDir dir;
    PtySession s(editorOptions(dir, {.args = args}));
    ASSERT_TRUE(s.waitForRow(2, "A filename, existing or not, must be given on the command line."));
    EXPECT_TRUE(s.waitForRow(3, "Strike any key to continue."));
    EXPECT_EQ(s.row(0), "");
    EXPECT_EQ(s.row(1), "");
    EXPECT_TRUE(s.running());
    s.type("x");
    EXPECT_TRUE(s.waitForExit());
    EXPECT_EQ(s.row(2), "A filename, existing or not, must be given on the command line.");
    EXPECT_TRUE(s.modesRestored());
  }
}

TEST(EditorStart, ExistingFileOpensUnderItsUpperCaseName) {
  TempDir dir;
  dir.write("NOTES.TXT", "hello\r\n");
  PtySession s(editorOptions(dir, {.args = {"notes.txt"}}));
  ASSERT_TRUE(s.waitForText("VORN Editor"));
  EXPECT_NE(s.row(1).find(" NOTES.TXT"), std::string::npos) << s.row(1);
  EXPECT_TRUE(s.waitForText("hello"));
  EXPECT_TRUE(framed(s, 0, 0, 24, 80));
  ASSERT_TRUE(quitWithoutSaving(s));
  EXPECT_TRUE(s.waitForExit());
}

// The files mapped into a running program.
std::string mappedFiles(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::ostringstream text;
  text << maps.rdbuf();
  return text.str();
}

// The print service's client library brings some thirty shared libraries of
// its own: the editor loads it when it first prints, not when it starts.
TEST(EditorStart, ThePrintServiceLibraryIsLoadedOnlyToPrint) {
  if (access("/dev/lp0", F_OK) == 0) GTEST_SKIP() << "this machine has /dev/lp0";
  TempDir dir;
  dir.write("NOTES.TXT", "hello\r\n");
  // No print service: the library is loaded, the service refuses, and the
  // printer device is missing.
  PtySession s(editorOptions(dir, {.args = {"notes.txt"},
                                   .env = {{"CUPS_SERVER", "/nonexistent/print-service.sock"}},
                                   .program = "vorned"}));
  ASSERT_TRUE(s.waitForText("hello"));
  EXPECT_EQ(mappedFiles(s.pid()).find("libcups"), std::string::npos) << mappedFiles(s.pid());
  ASSERT_TRUE(saveWith(s, "prn" + keys::enter));
  ASSERT_TRUE(s.waitForText("Save Error")) << s.screen();
  EXPECT_NE(mappedFiles(s.pid()).find("/libcups.so.2"), std::string::npos);
  s.type(" ");
  ASSERT_TRUE(waitUntilGone(s, "Save Error"));
  ASSERT_TRUE(quitWithoutSaving(s));
  EXPECT_TRUE(s.waitForExit());
}

TEST(EditorStart, EmptyFileIsStillAnExistingFile) {
  TempDir dir;
  dir.write("EMPTY.TXT", "");
  PtySession s(editorOptions(dir, {.args = {"empty.txt"}}));
  ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
  s.type("e");
  ASSERT_TRUE(saveWith(s, keys::enter));
  EXPECT_TRUE(s.waitForExit());
  EXPECT_EQ(dir.read("EMPTY.TXT"), "e");
}

TEST(EditorStart, MissingFileShowsTheMenuWithTheGivenName) {
  Menu m("new.txt");
  expectMenuFor(m.session, " NEW.TXT");
  EXPECT_EQ(m.session.cursor(), std::make_pair(9, 20));
}

TEST(EditorStart, LeadingTabIsPartOfTheName) {
  TempDir dir;
  dir.write("TAB.TXT", "x");
  PtySession s(editorOptions(dir, {.args = {"\ttab.txt"}}));
  EXPECT_TRUE(s.waitForRow(9, "         Selection?")) << s.screen();
}

TEST(EditorStart, ShellCharactersAndEscapesAreOnlyAName) {
  std::string name = "a;b $(touch pwned) `id` \x1b[2J.txt";
  TempDir dir;
  PtySession s(editorOptions(dir, {.args = {name}}));
  ASSERT_TRUE(s.waitForRow(9, "         Selection?")) << s.screen();
  // The escape byte is shown as its glyph; the file is made under the name
  // as given, the escape byte and all.
  EXPECT_EQ(s.row(2), "Cannot find file named  A;B $(TOUCH PWNED) `ID` ←[2J.TXT");
  s.type("1");
  ASSERT_TRUE(s.waitForText("VORN Editor"));
  s.type("t");
  ASSERT_TRUE(saveWith(s, keys::enter));
  EXPECT_TRUE(s.waitForExit());
  EXPECT_EQ(dir.read(name), "t");
  EXPECT_FALSE(dir.exists("pwned"));
  EXPECT_FALSE(dir.exists("PWNED"));
}

TEST(EditorMenu, CreateEditsAnEmptyTextSavedUnderTheAccessName) {
  Menu m("new.txt");
  m.session.type("1");
  ASSERT_TRUE(m.session.waitForText("VORN Editor"));
  EXPECT_NE(m.session.row(1).find(" NEW.TXT"), std::string::npos) << m.session.row(1);
  m.session.type("made");
  ASSERT_TRUE(saveWith(m.session, keys::enter));
  EXPECT_TRUE(m.session.waitForExit());
  EXPECT_EQ(m.dir.read("new.txt"), "made");
}

TEST(EditorMenu, CreateThenQuitLeavesNoFile) {
  Menu m("new.txt");
  m.session.type("1");
  ASSERT_TRUE(m.session.waitForText("VORN Editor"));
  m.session.type("gone");
  ASSERT_TRUE(quitWithoutSaving(m.session));
  EXPECT_TRUE(m.session.waitForExit());
  EXPECT_TRUE(screenBlank(m.session));
  EXPECT_FALSE(m.dir.exists("NEW.TXT"));
}

TEST(EditorMenu, EnterNewFilenamePromptAndEmptyAnswer) {
  Menu m;
  m.session.type("2");
  ASSERT_TRUE(m.session.waitForRow(11, newFilenamePrompt));
  EXPECT_EQ(m.session.row(10), "");
  EXPECT_EQ(m.session.cursor(), std::make_pair(11, 29));
  m.session.type(keys::enter);
  ASSERT_TRUE(m.session.waitForText("A filename, existing or not, must be given on the command line."));
  EXPECT_TRUE(m.session.waitForText("Strike any key to continue."));
  expectMenuFor(m.session, " NEW.TXT");
  m.session.type("x");
  EXPECT_TRUE(m.session.waitForExit());
}

TEST(EditorMenu, EnterNewFilenameOpensAnExistingFileInUpperCase) {
  Menu m;
  m.dir.write("OTHER.TXT", "other text\r\n");
  ASSERT_TRUE(m.enterNewFilename("other.txt"));
  ASSERT_TRUE(m.session.waitForText("other text"));
  EXPECT_NE(m.session.row(1).find("OTHER.TXT"), std::string::npos) << m.session.row(1);
  m.session.type("!");
  ASSERT_TRUE(saveWith(m.session, keys::enter));
  EXPECT_TRUE(m.session.waitForExit());
  EXPECT_EQ(m.dir.read("OTHER.TXT"), "!other text\r\n");
}

TEST(EditorMenu, EnterNewFilenameOfAnotherMissingFileShowsTheMenuAgain) {
  Menu m;
  ASSERT_TRUE(m.enterNewFilename("gone.txt"));
  ASSERT_TRUE(m.session.waitForRow(2, "Cannot find file named GONE.TXT"));
  // The menu may be shown while it is written; its last row comes last.
  ASSERT_TRUE(m.session.waitForRow(9, "         Selection?"));
  expectMenuFor(m.session, "GONE.TXT");
  // Esc at the prompt: no alternative is left, the program ends.
  m.session.type("2");
  ASSERT_TRUE(m.session.waitForRow(11, newFilenamePrompt));
  m.session.typeEsc();
  EXPECT_TRUE(m.session.waitForExit());
}

TEST(EditorMenu, ExitEndsAtOnceLeavingTheMenu) {
  Menu m;
  m.session.type("4");
  EXPECT_TRUE(m.session.waitForExit());
  expectMenuFor(m.session, " NEW.TXT");
  EXPECT_TRUE(m.session.modesRestored());
  EXPECT_FALSE(m.dir.exists("NEW.TXT"));
}

TEST(EditorMenu, OtherKeysShowTheMenuAgainAndFindAFileThatAppeared) {
  Menu m;
  m.session.type("x");
  m.session.type(keys::enter);
  m.session.type(keys::f5);  // two codes, neither a choice
  // The menu looks the same after each of them; a new name it shows tells
  // that all were read and the program waits at the menu once more.
  ASSERT_TRUE(m.enterNewFilename("new.txt"));
  ASSERT_TRUE(m.session.waitForRow(2, "Cannot find file named NEW.TXT"));
  ASSERT_TRUE(m.session.waitForRow(9, "         Selection?"));  // drawn last
  expectMenuFor(m.session, "NEW.TXT");
  EXPECT_TRUE(m.session.running());
  // Appears whole: the editor must not catch it created but still empty.
  std::rename(m.dir.write("NEW.TMP", "appeared\r\n").c_str(), m.dir.path("NEW.TXT").c_str());
  m.session.type("z");
  ASSERT_TRUE(m.session.waitForText("VORN Editor"));
  EXPECT_TRUE(m.session.waitForText("appeared"));
  m.session.typeEsc();
  ASSERT_TRUE(m.session.waitForText("WARNING"));
  EXPECT_EQ(cellsFrom(m.session, 2, 1, 9), "appeared ");  // the z was the menu's
  m.session.type("q");
  EXPECT_TRUE(m.session.waitForExit());
}

TEST(EditorMenu, SecondCodeOfAnExtendedKeyIsAMenuKeyOfItsOwn) {
  // Alt-N gives 0 and scan code 49, the code of "1": the zero shows the menu
  // again, and the 49 then creates the new file.
  Menu m;
  m.session.type("\x1b[110;3u");
  ASSERT_TRUE(m.session.waitForText("VORN Editor")) << m.session.screen();
  EXPECT_NE(m.session.row(1).find(" NEW.TXT"), std::string::npos) << m.session.row(1);
  ASSERT_TRUE(quitWithoutSaving(m.session));
  EXPECT_TRUE(m.session.waitForExit());
  EXPECT_FALSE(m.dir.exists("NEW.TXT"));
}

TEST(EditorMenu, CtrlZAtSelectionEnds) {
  Menu m;
  m.session.type(keys::ctrl('Z'));
  EXPECT_TRUE(m.session.waitForExit());
}

TEST(EditorMenu, ViewDirectoryPromptAndPickedFileInASubdirectory) {
  Menu m;
  ASSERT_EQ(mkdir(m.dir.path("SUB").c_str(), 0755), 0);
  m.dir.write("SUB/PICKED.TXT", "picked text\r\n");
  m.session.type("3");
  ASSERT_TRUE(m.session.waitForRow(11, directoryPrompt));
  EXPECT_EQ(m.session.cursor(), std::make_pair(11, 49));
  m.session.type("sub"s + keys::enter);
  ASSERT_TRUE(m.session.waitForText("PICKED.TXT"));
  m.session.type(keys::enter);
  ASSERT_TRUE(m.session.waitForText("picked text"));
  EXPECT_NE(m.session.row(1).find("sub\\PICKED.TXT"), std::string::npos) << m.session.row(1);
  m.session.type("+");
  ASSERT_TRUE(saveWith(m.session, keys::enter));
  EXPECT_TRUE(m.session.waitForExit());
  EXPECT_EQ(m.dir.read("SUB/PICKED.TXT"), "+picked text\r\n");
}

TEST(EditorMenu, ViewDefaultDirectoryOpensThePickedFileUnderItsBareName) {
  Menu m;
  m.dir.write("HERE.TXT", "here\r\n");
  ASSERT_TRUE(m.viewDirectory(""));
  ASSERT_TRUE(m.session.waitForText("HERE.TXT"));
  m.session.type(keys::enter);
  ASSERT_TRUE(m.session.waitForText("here"));
  EXPECT_NE(m.session.row(1).find("HERE.TXT"), std::string::npos) << m.session.row(1);
  ASSERT_TRUE(quitWithoutSaving(m.session));
  EXPECT_TRUE(m.session.waitForExit());
}

TEST(EditorMenu, EscInTheListingEnds) {
  Menu m;
  m.dir.write("HERE.TXT", "here\r\n");
  ASSERT_TRUE(m.viewDirectory(""));
  ASSERT_TRUE(m.session.waitForText("HERE.TXT"));
  m.session.typeEsc();
  EXPECT_TRUE(m.session.waitForExit());
  EXPECT_TRUE(m.session.modesRestored());
}

TEST(EditorMenu, PickedFileReadableUnderNoCandidateEndsWithTheScreenCleared) {
  // A directory that is not there lists the current one; the paths built
  // from the typed text then name nothing.
  Menu m;
  m.dir.write("HERE.TXT", "here\r\n");
  ASSERT_TRUE(m.viewDirectory("nodir"));
  ASSERT_TRUE(m.session.waitForText("HERE.TXT"));
  m.session.type(keys::enter);
  EXPECT_TRUE(m.session.waitForExit());
  EXPECT_TRUE(screenBlank(m.session));
  EXPECT_EQ(m.dir.read("HERE.TXT"), "here\r\n");
}

}  // namespace
}  // namespace vorn::test::e2e
