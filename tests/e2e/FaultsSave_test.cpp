// Saves that cannot be carried out, and a save cut short by SIGKILL: the old
// file stays byte for byte, no temporary file is left beside it, the text
// stays in the editor and the terminal is given back.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"
#include "tests/e2e/harness/Wrappers.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

const std::string original = "first\r\nsecond\r\n";

std::set<std::string> namesIn(const std::string& path) {
  std::set<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

struct FailedSave {
  const char* what;
  std::vector<std::string> wrapper;
  std::string answer;  // typed at the "Filename:" prompt
  std::string reason;
  // Permission bits taken away, for the unprivileged user (they stop no
  // write of root's).
  std::function<void(const TempDir&)> refuse;
};

TEST(FaultsSave, FailedSavesKeepTheOldFileAndTheText) {
  const Wrapper sizeLimit = limited({"--fsize=24", "--"});
  const Wrapper asUser = unprivileged();
  if (!sizeLimit.missing.empty()) GTEST_SKIP() << "the file size limit's case: " << sizeLimit.missing;
  if (!asUser.missing.empty()) GTEST_SKIP() << "the read-only cases: " << asUser.missing;
  const FailedSave cases[] = {
      {"file size limit", sizeLimit.words, "", "File too large", {}},
      {"read-only directory", asUser.words, "new.txt", "Permission denied",
       [](const TempDir& dir) { ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0); }},
      {"read-only file", asUser.words, "", "Permission denied",
       [](const TempDir& dir) {
         ASSERT_EQ(chmod(dir.path("REPORT.TXT").c_str(), 0444), 0);
         ASSERT_TRUE(giveToUnprivilegedUser(dir.path()));
       }},
      {"a directory's name", {}, "sub", "Is a directory", {}},
  };
  for (const FailedSave& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("REPORT.TXT", original);
    ASSERT_EQ(mkdir(dir.path("sub").c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    if (c.refuse) c.refuse(dir);
    std::set<std::string> before = namesIn(dir.path());
    PtySession s(editorOptions(dir, {.args = {"report.txt"}, .wrapper = c.wrapper}));
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    s.type("kept and a longer first line ");
    ASSERT_TRUE(saveWith(s, c.answer + keys::enter));
    ASSERT_TRUE(s.waitForText("Save Error")) << s.screen();
    EXPECT_TRUE(s.waitForText(c.reason)) << s.screen();
    EXPECT_EQ(dir.read("REPORT.TXT"), original);
    EXPECT_EQ(namesIn(dir.path()), before);
    s.type("k");
    EXPECT_TRUE(s.waitForText("kept and a longer first line first"));
    ASSERT_TRUE(quitWithoutSaving(s));
    ASSERT_TRUE(s.waitForExit());
    EXPECT_TRUE(s.modesRestored());
    EXPECT_TRUE(s.cursorVisible());
    EXPECT_EQ(dir.read("REPORT.TXT"), original);
    EXPECT_EQ(namesIn(dir.path()), before);
  }
}

// Another program wrote the file, put another in its place or made it after
// the editor read it (or the editor could not read it): a save under the
// name the text came from asks first. Any key but Y goes back to the text
// and leaves the file; Y replaces it. A typed name is used without a word.
struct BehindTheEditor {
  const char* what;
  std::function<void(const TempDir&)> before;  // the directory before the start
  bool viaMenu;                                // the file cannot be read: menu choice 1
  std::function<void(const TempDir&)> between; // another program, after the start
  std::string header;                          // of the question; empty: none asked
  std::string answer = "";                     // typed at the "Filename:" prompt
};

// One case: the editor started on REPORT.TXT as `before` left it, "typed "
// typed, then `between` as another program; the save, asked about or not.
// The editor runs as the unprivileged user: root can read a file of mode 0200.
void saveAfterAnotherProgram(const BehindTheEditor& c, const Wrapper& asUser) {
  TempDir dir;
  ASSERT_TRUE(giveToUnprivilegedUser(dir.path()));
  c.before(dir);
  if (dir.exists("REPORT.TXT")) {
    ASSERT_TRUE(giveToUnprivilegedUser(dir.path("REPORT.TXT")));
  }
  PtySession s(editorOptions(dir, {.args = {"report.txt"}, .wrapper = asUser.words}));
  if (c.viaMenu) {
    ASSERT_TRUE(typeWhenShown(s, "Selection?", "1")) << s.screen();
  }
  ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
  s.type("typed ");
  ASSERT_TRUE(s.waitForText("typed ")) << s.screen();
  c.between(dir);
  if (dir.exists("REPORT.TXT")) {
    ASSERT_TRUE(giveToUnprivilegedUser(dir.path("REPORT.TXT")));
  }
  std::string before = dir.read("REPORT.TXT");
  std::string typedText = c.viaMenu ? "typed " : "typed first\r\nsecond\r\n";
  if (!c.header.empty()) {
    ASSERT_TRUE(saveWith(s, keys::enter));
    ASSERT_TRUE(s.waitForText("Replace it? (Y/N)")) << s.screen();
    EXPECT_TRUE(s.waitForText(c.header)) << s.screen();
    EXPECT_TRUE(s.waitForText("REPORT.TXT")) << s.screen();
    s.type("n");
    ASSERT_TRUE(waitUntilGone(s, "Replace it?"));
    EXPECT_TRUE(s.waitForText("typed ")) << s.screen();
    EXPECT_TRUE(s.running());
    EXPECT_EQ(dir.read("REPORT.TXT"), before);
    ASSERT_TRUE(saveWith(s, keys::enter));
    ASSERT_TRUE(typeWhenShown(s, "Replace it? (Y/N)", "y")) << s.screen();
  } else {
    ASSERT_TRUE(saveWith(s, c.answer + keys::enter));
  }
  ASSERT_TRUE(s.waitForExit()) << s.screen();
  EXPECT_TRUE(s.modesRestored());
  // The save keeps the mode, and 0200 keeps out even the file's owner.
  struct stat saved {};
  ASSERT_EQ(stat(dir.path("REPORT.TXT").c_str(), &saved), 0);
  ASSERT_EQ(chmod(dir.path("REPORT.TXT").c_str(), (saved.st_mode & 07777) | S_IRUSR), 0);
  EXPECT_EQ(dir.read("REPORT.TXT"), typedText);
}

TEST(FaultsSave, AFileChangedBehindTheEditorIsNotReplacedWithoutAsking) {
  const Wrapper asUser = unprivileged();
  if (!asUser.missing.empty()) GTEST_SKIP() << asUser.missing;
  auto writeOriginal = [](const TempDir& dir) { dir.write("REPORT.TXT", original); };
  auto theirs = [](const TempDir& dir) { dir.write("REPORT.TXT", "their text\r\n"); };
  auto nothing = [](const TempDir&) {};
  const BehindTheEditor cases[] = {
      {"changed in place", writeOriginal, false,
       [](const TempDir& dir) {
         std::FILE* f = std::fopen(dir.path("REPORT.TXT").c_str(), "a");
         std::fputs("their line\r\n", f);
         std::fclose(f);
       },
       "File Changed"},
      {"replaced by another file", writeOriginal, false,
       [](const TempDir& dir) {
         dir.write("OTHER", "their text\r\n");
         ASSERT_EQ(rename(dir.path("OTHER").c_str(), dir.path("REPORT.TXT").c_str()), 0);
       },
       "File Changed"},
      {"made since the menu's new text", nothing, true, theirs, "File Exists"},
      {"there but unreadable (mode 0200)",
       [](const TempDir& dir) {
         dir.write("REPORT.TXT", original);
         ASSERT_EQ(chmod(dir.path("REPORT.TXT").c_str(), 0200), 0);
       },
       true, nothing, "File Exists"},
      {"changed, saved under a typed name", writeOriginal, false, theirs, "", "REPORT.TXT"},
  };
  for (const BehindTheEditor& c : cases) {
    SCOPED_TRACE(c.what);
    saveAfterAnotherProgram(c, asUser);
  }
}

// 50 MB of short lines, saved with one character more.
std::string bigText() {
  std::string line = "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
  std::string text;
  while (text.size() < (50u << 20)) text += line;
  return text;
}

// Starts a save of BIG.TXT with "@" typed and kills the editor `delayMs` later.
void killDuringSave(const TempDir& dir, int delayMs, const std::string& tempDirectory) {
  PtySession s(editorOptions(dir, {.args = {"big.txt"}, .env = {{"TMPDIR", tempDirectory}}}));
  ASSERT_TRUE(s.waitForText("VORN Editor", Milliseconds(60000)));
  s.type("@");
  ASSERT_TRUE(s.waitForText("@0123456789"));
  ASSERT_TRUE(saveWith(s, keys::enter));
  std::this_thread::sleep_for(Milliseconds(delayMs));
  s.kill(SIGKILL);
  ASSERT_TRUE(s.waitForExit());
}

const int killDelaysMs[] = {0, 10, 20, 30, 40, 60, 80, 100, 120, 150, 200, 300};

// Renamed over: the name holds the old or the new text, never a mix.
TEST(FaultsSave, KilledDuringALargeSaveLeavesOldOrNewWhole) {
  const std::string old = bigText();
  const std::string updated = "@" + old;
  int sawOld = 0, sawNew = 0;
  for (int delayMs : killDelaysMs) {
    SCOPED_TRACE(delayMs);
    TempDir dir;
    dir.write("BIG.TXT", old);
    killDuringSave(dir, delayMs, dir.path());
    std::string now = dir.read("BIG.TXT");
    EXPECT_TRUE(now == old || now == updated) << "size " << now.size();
    sawOld += now == old;
    sawNew += now == updated;
  }
  std::cerr << "old text " << sawOld << " times, new text " << sawNew << " times\n";
}

// Written in place (the file has a second link, which a rename would cut
// off): the file may be cut short, but then the synced copy of the old text
// is still there, beside it or in TMPDIR.
TEST(FaultsSave, KilledDuringAnInPlaceSaveKeepsACopyOfTheOldText) {
  const std::string old = bigText();
  const std::string updated = "@" + old;
  int mixed = 0;
  for (int delayMs : killDelaysMs) {
    SCOPED_TRACE(delayMs);
    TempDir dir;
    TempDir temp;
    dir.write("BIG.TXT", old);
    ASSERT_EQ(link(dir.path("BIG.TXT").c_str(), dir.path("OTHER.LNK").c_str()), 0);
    killDuringSave(dir, delayMs, temp.path());
    std::string now = dir.read("BIG.TXT");
    if (now == old || now == updated) continue;
    ++mixed;
    bool copyKept = false;
    for (const TempDir* place : {&dir, &temp})
      for (const std::string& name : namesIn(place->path()))
        copyKept = copyKept || (name.ends_with(".tmp") && place->read(name) == old);
    EXPECT_TRUE(copyKept) << "a mixed file of " << now.size()
                          << " bytes and no copy of the old text";
  }
  std::cerr << "cut short " << mixed << " times\n";
}

}  // namespace
}  // namespace vorn::test::e2e
