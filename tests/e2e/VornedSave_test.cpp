// Editing runs of the editor program and how they end: the save prompt and
// its answers, failed saves, the quit warning and resuming.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"
#include "tests/e2e/harness/Wrappers.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

// The editor on REPORT.TXT, started as `vorned report.txt`.
struct Editing {
  explicit Editing(EditorStart start = {.args = {"report.txt"}})
      : original((dir.write("REPORT.TXT", "first\r\nsecond\r\n"), dir.read("REPORT.TXT"))),
        session(editorOptions(dir, start)) {
    EXPECT_TRUE(session.waitForText("VORN Editor"));
  }
  void saveWith(std::string_view typed) { ASSERT_TRUE(e2e::saveWith(session, typed)); }
  testing::AssertionResult endsCleared() {
    if (auto r = session.waitForExit(); !r) return r;
    if (auto r = screenBlank(session); !r) return r;
    return session.modesRestored();
  }

  TempDir dir;
  std::string original;
  PtySession session;
};

TEST(EditorSave, TypedTextSavedWithCrLfUnderTheAccessName) {
  Editing e;
  e.session.type("new ");
  e.saveWith(keys::enter);
  EXPECT_TRUE(e.endsCleared());
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "new first\r\nsecond\r\n");
}

TEST(EditorSave, SynchronizedVariantSavesAlike) {
  Editing e({.args = {"report.txt"}, .program = "vorned"});
  e.session.type("x");
  e.saveWith(keys::enter);
  EXPECT_TRUE(e.endsCleared());
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "xfirst\r\nsecond\r\n");
}

TEST(EditorSave, WindowsStandWhereTheyBelong) {
  Editing e;
  EXPECT_TRUE(framed(e.session, 0, 0, 24, 80)) << e.session.screen();
  e.session.type(keys::f10);
  // The window comes before its prompt, and may be shown without it.
  ASSERT_TRUE(e.session.waitForText("Save Option"));
  ASSERT_TRUE(e.session.waitForText("Filename:"));
  EXPECT_TRUE(framed(e.session, 10, 15, 5, 50)) << e.session.screen();
  EXPECT_NE(e.session.row(10).find("Save Option"), std::string::npos);
  EXPECT_EQ(cellsFrom(e.session, 12, 16, 48), "  Filename:" + std::string(37, ' '));
  EXPECT_EQ(e.session.cursor(), std::make_pair(12, 28));
  e.session.typeEsc();
  EXPECT_TRUE(e.endsCleared());
}

// Answers that keep the save name, and answers that are names.
TEST(EditorSave, BlankAnswersKeepTheSaveName) {
  for (std::string answer : {""s, "  "s, std::string(22, ' ')}) {
    Editing e;
    e.session.type("b");
    e.saveWith(answer + keys::enter);
    EXPECT_TRUE(e.endsCleared()) << answer.size();
    EXPECT_EQ(e.dir.read("REPORT.TXT"), "bfirst\r\nsecond\r\n") << answer.size();
  }
}

TEST(EditorSave, EscAndCtrlZAtThePromptSaveUnderTheSaveName) {
  {
    Editing e;
    e.session.type("c");
    e.saveWith("");
    e.session.typeEsc();
    EXPECT_TRUE(e.endsCleared());
    EXPECT_EQ(e.dir.read("REPORT.TXT"), "cfirst\r\nsecond\r\n");
  }
  {
    Editing e;
    e.session.type("z");
    e.saveWith(keys::ctrl('Z'));
    EXPECT_TRUE(e.endsCleared());
    EXPECT_EQ(e.dir.read("REPORT.TXT"), "zfirst\r\nsecond\r\n");
  }
}

TEST(EditorSave, TypedNamesAreUsedExactlyAsTyped) {
  for (std::string name : {std::string(23, ' '), "lower.txt"s, " lead.txt"s}) {
    Editing e;
    e.saveWith(name + keys::enter);
    EXPECT_TRUE(e.endsCleared()) << '"' << name << '"';
    EXPECT_EQ(e.dir.read(name), "first\r\nsecond\r\n") << '"' << name << '"';
    EXPECT_EQ(e.dir.read("REPORT.TXT"), e.original) << '"' << name << '"';
  }
}

TEST(EditorSave, PrnSendsTheTextToThePrinter) {
  TempDir printerDir;
  std::string printer = printerDir.path("printer.out");
  Editing e({.args = {"report.txt"}, .env = {{"VORN_PRINTER", printer}}});
  e.saveWith("prn"s + keys::enter);
  EXPECT_TRUE(e.endsCleared());
  EXPECT_EQ(printerDir.read("printer.out"), "first\r\nsecond\r\n");
  EXPECT_EQ(e.dir.read("REPORT.TXT"), e.original);
  EXPECT_FALSE(e.dir.exists("prn"));
  EXPECT_FALSE(e.dir.exists("PRN"));
}

// A CR that ends no line is text; the text ends at the first Ctrl-Z.
TEST(EditorSave, ALoneCarriageReturnStaysAndTheCtrlZEndsTheText) {
  TempDir dir;
  dir.write("IN.TXT", "a\rb\r\nc\x1a" "after\r\n");
  PtySession s(editorOptions(dir, {.args = {"in.txt"}}));
  ASSERT_TRUE(s.waitForText("VORN Editor"));
  ASSERT_TRUE(saveWith(s, keys::enter));
  // What followed the Ctrl-Z is lost only when the user says so.
  ASSERT_TRUE(typeWhenShown(s, "Replace it? (Y/N)", "y")) << s.screen();
  EXPECT_TRUE(s.waitForExit());
  EXPECT_EQ(dir.read("IN.TXT"), "a\rb\r\nc");
}

// A save that cannot be carried out is reported over the editor, the text
// stays, and it can be saved under another name.
void expectSaveErrorThenSaveElsewhere(Editing& e, std::string_view failedName,
                                      std::string_view reason) {
  ASSERT_TRUE(e.session.waitForText("Save Error")) << e.session.screen();
  EXPECT_TRUE(e.session.waitForText("Cannot save the text as"));
  EXPECT_TRUE(e.session.waitForText(failedName));
  EXPECT_TRUE(e.session.waitForText(reason));
  EXPECT_TRUE(e.session.waitForText("Press any key to continue editing."));
  e.session.type(" ");
  ASSERT_TRUE(waitUntilGone(e.session, "Save Error"));
  EXPECT_TRUE(e.session.running());
  e.saveWith("elsewhere.txt"s + keys::enter);
  EXPECT_TRUE(e.endsCleared());
  EXPECT_EQ(e.dir.read("elsewhere.txt"), "kept first\r\nsecond\r\n");
}

TEST(EditorSaveFailure, MissingDirectoryIsReported) {
  Editing e;
  e.session.type("kept ");
  e.saveWith("nodir\\x.txt"s + keys::enter);
  expectSaveErrorThenSaveElsewhere(e, "nodir\\x.txt", "No such file or directory");
  EXPECT_EQ(e.dir.read("REPORT.TXT"), e.original);
}

TEST(EditorSaveFailure, FileSizeLimitLeavesTheOldFileIntact) {
  // The text grows past the limit; the old file is smaller than it.
  const Wrapper limit = limited({"--fsize=24", "--"});
  if (!limit.missing.empty()) GTEST_SKIP() << limit.missing;
  Editing e({.args = {"report.txt"}, .wrapper = limit.words});
  e.session.type("kept ");
  e.session.type(keys::end);
  e.session.type("and a longer line");
  e.session.type(keys::home);
  e.saveWith(keys::enter);
  ASSERT_TRUE(e.session.waitForText("Save Error")) << e.session.screen();
  EXPECT_TRUE(e.session.waitForText("REPORT.TXT"));
  EXPECT_TRUE(e.session.waitForText("File too large"));
  e.session.type(keys::enter);
  EXPECT_TRUE(e.session.waitForText("kept firstand a longer line"));
  EXPECT_EQ(e.dir.read("REPORT.TXT"), e.original);
  e.session.typeEsc();
  ASSERT_TRUE(e.session.waitForText("WARNING -- ANY CHANGES WILL BE LOST!"));
  e.session.type("q");
  EXPECT_TRUE(e.endsCleared());
  EXPECT_EQ(e.dir.read("REPORT.TXT"), e.original);
}

TEST(EditorSaveFailure, ReadOnlyFileForAnUnprivilegedUser) {
  // Permission bits stop no write of root's: the editor runs as the
  // unprivileged user, for whom the file is read-only and the directory not
  // writable.
  const Wrapper asUser = unprivileged();
  if (!asUser.missing.empty()) GTEST_SKIP() << asUser.missing;
  TempDir dir;
  std::string original = "first\r\n";
  dir.write("REPORT.TXT", original);
  ASSERT_EQ(chmod(dir.path("REPORT.TXT").c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  PtySession s(editorOptions(dir, {.args = {"report.txt"}, .wrapper = asUser.words}));
  ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
  s.type("x");
  ASSERT_TRUE(saveWith(s, keys::enter));
  ASSERT_TRUE(s.waitForText("Save Error")) << s.screen();
  EXPECT_TRUE(s.waitForText("Permission denied"));
  s.type("k");
  ASSERT_TRUE(s.waitForText("xfirst"));
  EXPECT_EQ(dir.read("REPORT.TXT"), original);
  s.typeEsc();
  ASSERT_TRUE(s.waitForText("WARNING"));
  s.type("Q");
  EXPECT_TRUE(s.waitForExit());
  EXPECT_EQ(dir.read("REPORT.TXT"), original);
}

TEST(EditorSaveFailure, PrinterThatIsNotThereIsReported) {
  if (access("/dev/lp0", F_OK) == 0) GTEST_SKIP() << "this machine has /dev/lp0";
  // In the way of the print service's client library, a file that is no
  // library: without it there is no print service, even with a server named.
  TempDir libraries;
  libraries.write("libcups.so.2", "not a library\n");
  // No VORN_PRINTER and no print service: the printer device is missing.
  using Env = std::vector<std::pair<std::string, std::string>>;
  for (const Env& env : {Env{{"CUPS_SERVER", "/nonexistent/print-service.sock"}},
                         Env{{"CUPS_SERVER", "127.0.0.1:9"}, {"LD_LIBRARY_PATH", libraries.path()}}}) {
    SCOPED_TRACE(env.back().first);
    Editing e({.args = {"report.txt"}, .env = env});
    e.session.type("kept ");
    e.saveWith("prn"s + keys::enter);
    expectSaveErrorThenSaveElsewhere(e, "prn", "no printer is set up");
  }
}

TEST(EditorQuit, WarningWindowAndQuitWithoutWriting) {
  for (std::string key : {"q"s, "Q"s}) {
    Editing e;
    e.session.type("lost ");
    e.session.typeEsc();
    // Its last line: a long job may show the window before all of it is written.
    ASSERT_TRUE(e.session.waitForText("ANY OTHER KEY to resume editing."));
    EXPECT_TRUE(framed(e.session, 10, 15, 8, 50)) << e.session.screen();
    // The interior, 48 columns from column 16 on rows 11 to 16.
    const std::string blank(48, ' ');
    auto padded = [&](std::string text) { return text + blank.substr(text.size()); };
    EXPECT_EQ(cellsFrom(e.session, 11, 16, 48), blank);
    EXPECT_EQ(cellsFrom(e.session, 12, 16, 48), padded("      WARNING -- ANY CHANGES WILL BE LOST!"));
    EXPECT_EQ(cellsFrom(e.session, 13, 16, 48), blank);
    EXPECT_EQ(cellsFrom(e.session, 14, 16, 48), padded("           Press Q to quit editing or"));
    EXPECT_EQ(cellsFrom(e.session, 15, 16, 48), padded("        ANY OTHER KEY to resume editing."));
    EXPECT_EQ(cellsFrom(e.session, 16, 16, 48), blank);
    e.session.type(key);
    EXPECT_TRUE(e.endsCleared());
    EXPECT_EQ(e.dir.read("REPORT.TXT"), e.original);
  }
}

TEST(EditorQuit, OtherKeysResumeWithTheTextAtItsStart) {
  for (std::string key : {keys::enter, keys::ctrl('Z'), "x"s, keys::pageDown}) {
    Editing e;
    // The title line names the save name after a resume, without the blank,
    // and marks the text changed.
    std::string title = e.session.row(1);
    std::string resumedTitle = title;
    resumedTitle.replace(resumedTitle.find("   REPORT.TXT"), 13, "* REPORT.TXT ");
    e.session.type(keys::down);
    e.session.type("kept ");
    e.session.typeEsc();
    ASSERT_TRUE(e.session.waitForText("WARNING"));
    e.session.type(key);
    ASSERT_TRUE(waitUntilGone(e.session, "WARNING"));
    EXPECT_TRUE(e.session.waitForRow(1, resumedTitle));
    // The cursor is at the start of the text: typing goes to the first line.
    e.session.type("@");
    EXPECT_TRUE(e.session.waitForText("@first"));
    // A second warning waits for its own key (an extended key is not left over).
    e.session.typeEsc();
    ASSERT_TRUE(e.session.waitForText("WARNING"));
    EXPECT_TRUE(e.session.running());
    e.session.type("n");
    ASSERT_TRUE(e.session.waitForText("@first"));
    e.saveWith(keys::enter);
    EXPECT_TRUE(e.endsCleared());
    EXPECT_EQ(e.dir.read("REPORT.TXT"), "@first\r\nkept second\r\n");
  }
}

}  // namespace
}  // namespace vorn::test::e2e
