// Names the system allows but a terminal must not take as controls, names
// longer than the system allows, and names of things that are no text files.
#include <dirent.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include "tests/e2e/harness/CleanEnd.h"
#include "tests/e2e/harness/RawOutput.h"
#include "tests/e2e/VornedSupport.h"
#include "tests/e2e/harness/Wrappers.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

// Escapes, a title-setting sequence, a line feed, invalid UTF-8, a raw C1
// CSI and the UTF-8 form of one.
const std::vector<std::string> oddNames = {
    "esc\x1b[2J\x1b]0;title\x07.txt", "line\nfeed.txt", "bad\xff\xfe\xc0.txt", "raw\x9b" "31m.txt",
    "enc\xc2\x9b" "31m.txt",          "del\x7f\x01.txt"};

LaunchOptions printOptions(const TempDir& dir, std::vector<std::string> args) {
  LaunchOptions options;
  options.program = programPath("vornprint");
  options.args = std::move(args);
  options.env = {{"VORN_PRINTER", dir.path("out.prn")}};
  options.workingDirectory = dir.path();
  return options;
}

TEST(FaultsNames, OddNamesOnTheCommandLineAreShownAsGlyphs) {
  for (const std::string& name : oddNames) {
    SCOPED_TRACE(testing::PrintToString(name));
    TempDir dir;
    PtySession editor(editorOptions(dir, {.args = {name}}));
    ASSERT_TRUE(editor.waitForText("Selection?")) << editor.screen();
    editor.type("4");
    expectCleanEnd(editor);
    EXPECT_TRUE(onlyOwnControlSequences(editor.output()));

    PtySession print(printOptions(dir, {name}));
    ASSERT_TRUE(print.waitForText("Strike any key")) << print.screen();
    print.type("x");
    expectCleanEnd(print);
    EXPECT_TRUE(onlyOwnControlSequences(print.output()));
  }
}

// The listing, the editor's title line and the failed-save window, all
// showing odd names.
TEST(FaultsNames, OddNamesInTheListingTitleAndMessages) {
  TempDir dir;
  for (const std::string& name : oddNames) dir.write(name, "odd\r\n");
  PtySession s(editorOptions(dir, {.args = {"missing.txt"}}));
  ASSERT_TRUE(s.waitForText("Selection?"));
  s.type("3");
  ASSERT_TRUE(s.waitForText("Enter directory or <ENTER> for default:"));
  s.type(keys::enter);
  ASSERT_TRUE(s.waitForText("TXT")) << s.screen();
  s.type(keys::right);
  s.type(keys::enter);
  ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
  ASSERT_TRUE(s.waitForText("odd"));
  s.type("kept ");
  ASSERT_TRUE(saveWith(s, "gone\\\x01\x02\x1c\x1d.txt"s + keys::enter));
  ASSERT_TRUE(s.waitForText("Save Error")) << s.screen();
  s.type(" ");
  ASSERT_TRUE(s.waitForText("kept odd"));
  ASSERT_TRUE(quitWithoutSaving(s));
  expectCleanEnd(s);
  EXPECT_TRUE(onlyOwnControlSequences(s.output()));
  for (const std::string& name : oddNames) EXPECT_EQ(dir.read(name), "odd\r\n");
}

TEST(FaultsNames, NamesLongerThanTheSystemAllows) {
  std::string longComponent = std::string(NAME_MAX + 10, 'n') + ".txt";
  std::string longPath;
  while (longPath.size() <= PATH_MAX) longPath += "d/";
  longPath += "x.txt";
  for (const std::string& name : {longComponent, longPath}) {
    SCOPED_TRACE(name.size());
    TempDir dir;
    PtySession print(printOptions(dir, {name}));
    ASSERT_TRUE(print.waitForText("Strike any key")) << print.screen();
    print.type("x");
    expectCleanEnd(print);
    EXPECT_FALSE(dir.exists("out.prn"));

    // The editor offers to create it; the save then fails and the text stays.
    PtySession editor(editorOptions(dir, {.args = {name}}));
    ASSERT_TRUE(editor.waitForText("Selection?")) << editor.screen();
    editor.type("1");
    ASSERT_TRUE(editor.waitForText("VORN Editor"));
    editor.type("kept");
    ASSERT_TRUE(saveWith(editor, keys::enter));
    ASSERT_TRUE(editor.waitForText("Save Error")) << editor.screen();
    // However long the name, the reason and the request stay in the window
    // (the long path fails at its first directory, which does not exist).
    EXPECT_TRUE(editor.waitForText(name == longComponent ? "File name too long" : "No such file or directory"))
        << editor.screen();
    EXPECT_TRUE(editor.waitForText("Press any key to continue editing.")) << editor.screen();
    editor.type(" ");
    ASSERT_TRUE(editor.waitForText("kept"));
    ASSERT_TRUE(saveWith(editor, "short.txt"s + keys::enter));
    expectCleanEnd(editor);
    EXPECT_EQ(dir.read("short.txt"), "kept");
  }
}

// A directory, a pipe nobody writes to and an endless device: no text file,
// reported without hanging or reading without end.
TEST(FaultsNames, DirectoriesPipesAndDevicesAreNoTextFiles) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.path("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.path("pipe").c_str(), 0644), 0);
  for (const std::string& name : {"folder"s, "pipe"s, "/dev/zero"s}) {
    SCOPED_TRACE(name);
    PtySession editor(editorOptions(dir, {.args = {name}}));
    ASSERT_TRUE(editor.waitForText("Selection?")) << editor.screen();
    EXPECT_NE(editor.screen().find("Cannot find file named"), std::string::npos);
    editor.type("4");
    expectCleanEnd(editor);
  }
  // The print program's own test covers the directory and the pipe.
  PtySession print(printOptions(dir, {"/dev/zero"}));
  ASSERT_TRUE(print.waitForText("Strike any key")) << print.screen();
  print.type("x");
  expectCleanEnd(print);
  EXPECT_FALSE(dir.exists("out.prn"));
}

std::set<std::string> namesIn(const std::string& path) {
  std::set<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    }
    closedir(d);
  }
  return names;
}

// A name as long as the system allows, with ".save" behind it, would be too
// long: the emergency copy gets a shortened name that keeps the name's start
// and end, beside the file or, when that directory refuses the unprivileged
// user, in the home directory.
TEST(FaultsNames, EmergencyCopyOfALongNameIsShortenedToFit) {
  const Wrapper asUser = unprivileged();
  if (!asUser.missing.empty()) GTEST_SKIP() << "the home directory's case: " << asUser.missing;
  const std::string name = std::string(247, 'L') + ".TXT";
  for (bool besideTheFile : {true, false}) {
    SCOPED_TRACE(besideTheFile ? "beside the file" : "in the home directory");
    TempDir dir;
    TempDir home;
    dir.write(name, "first\r\n");
    ASSERT_EQ(chmod(dir.path().c_str(), besideTheFile ? 0755 : 0555), 0);
    ASSERT_EQ(chmod(dir.path(name).c_str(), 0644), 0);
    ASSERT_TRUE(giveToUnprivilegedUser(home.path()));
    std::vector<std::string> wrapper = besideTheFile ? std::vector<std::string>{} : asUser.words;
    PtySession s(editorOptions(dir, {.args = {name}, .env = {{"HOME", home.path()}}, .wrapper = wrapper}));
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    s.type("new ");
    ASSERT_TRUE(s.waitForText("new first")) << s.screen();
    s.kill(SIGHUP);
    ASSERT_TRUE(s.waitForExit());
    EXPECT_TRUE(s.modesRestored());
    EXPECT_EQ(dir.read(name), "first\r\n");
    const TempDir& kept = besideTheFile ? dir : home;
    std::set<std::string> names = namesIn(kept.path());
    names.erase(name);
    ASSERT_EQ(names.size(), 1u) << "no emergency copy";
    const std::string& copy = *names.begin();
    EXPECT_LE(copy.size(), static_cast<std::size_t>(NAME_MAX));
    EXPECT_TRUE(copy.starts_with("LLLLLLLLLL")) << copy;
    EXPECT_TRUE(copy.ends_with("LLL.TXT.save")) << copy;
    EXPECT_EQ(kept.read(copy), "new first\r\n");
  }
}

// A help file in the current directory that is a pipe nobody writes to, or a
// link to an endless device or to the terminal: F1 neither waits, nor reads
// without end, nor takes keys; the help beside the program is shown instead,
// and a hang-up afterwards still keeps the changed text.
TEST(FaultsNames, HelpFileThatIsNoTextFileIsPassedOver) {
  // Should the help be read without end, the memory cap ends it in seconds.
#ifdef VORN_SANITIZED
  const Wrapper memoryCap;
#else
  const Wrapper memoryCap = limited({"--as=2000000000", "--"});
#endif
  if (!memoryCap.missing.empty()) GTEST_SKIP() << memoryCap.missing;
  for (const std::string& kind : {"pipe"s, "/dev/zero"s, "/dev/tty"s}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    dir.write("REPORT.TXT", "first\r\n");
    if (kind == "pipe") {
      ASSERT_EQ(mkfifo(dir.path("vorned.hlp").c_str(), 0644), 0);
    } else {
      ASSERT_EQ(symlink(kind.c_str(), dir.path("vorned.hlp").c_str()), 0);
    }
    PtySession s(editorOptions(dir, {.args = {"report.txt"}, .wrapper = memoryCap.words}));
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    s.type(keys::f1);
    ASSERT_TRUE(s.waitForText("Scroll the help")) << s.screen();
    s.typeEsc();
    ASSERT_TRUE(waitUntilGone(s, "Scroll the help"));
    s.type("new ");
    ASSERT_TRUE(s.waitForText("new first")) << s.screen();
    s.kill(SIGHUP);
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitStatus()->signal, SIGHUP);
    EXPECT_TRUE(s.modesRestored());
    EXPECT_EQ(dir.read("REPORT.TXT.save"), "new first\r\n");
  }
}

}  // namespace
}  // namespace vorn::test::e2e
