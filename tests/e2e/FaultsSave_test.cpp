// Saves that cannot be carried out: the old file stays byte for byte, no
// temporary file is left beside it, the text stays in the editor and the
// terminal is given back. Saves cut short by SIGKILL: the file holds the old
// text or the new one, or both are kept whole for the next start to offer.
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

// `bytes` of short lines (50 MB unless told), saved with one character more.
std::string bigText(std::size_t bytes = 50u << 20) {
  std::string line = "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
  std::string text;
  while (text.size() < bytes) text += line;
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

// A save killed at a chosen step (vorned-kill-in-save), and the next start
// over the file. BIG.TXT is 4 MB, so that each copy of a save takes many
// blocks; its new text is "@" before the old.
enum class SaveWay {
  renamed,           // a new file renamed over it
  inPlace,           // a second link, OTHER.LNK, that a rename would cut off
  inPlaceReadOnly,   // a directory the editor may not write in: the copies go to TMPDIR
};

// What the file holds after the kill: either text whole, or neither (part of
// each), when both are kept whole for the next start to offer.
enum class Holds { oldText, newText, neither };

std::ostream& operator<<(std::ostream& out, Holds holds) {
  return out << (holds == Holds::oldText ? "the old text" : holds == Holds::newText ? "the new text" : "neither");
}

class KilledSave {
 public:
  explicit KilledSave(SaveWay way) : way_(way), old_(bigText(4u << 20)), new_("@" + old_) {
    dir_.write("BIG.TXT", old_);
    if (way == SaveWay::inPlace) {
      EXPECT_EQ(link(dir_.path("BIG.TXT").c_str(), dir_.path("OTHER.LNK").c_str()), 0);
    }
    EXPECT_EQ(chmod(temp_.path().c_str(), 0777), 0);
    if (way == SaveWay::inPlaceReadOnly) readOnlyDirectory();
    before_ = names();
  }

  // "@" typed and saved, the save killed where `step` (VORN_KILL_IN_SAVE) says.
  void saveKilledAt(const std::string& step) {
    PtySession s(start("vorned-kill-in-save", {{"VORN_KILL_IN_SAVE", step}}));
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    s.type("@");
    ASSERT_TRUE(s.waitForText("@0123456789"));
    ASSERT_TRUE(saveWith(s, keys::enter));
    ASSERT_TRUE(s.waitForExit());
    ASSERT_FALSE(s.exitStatus()->exited) << "the save ended before " << step;
    EXPECT_EQ(s.exitStatus()->signal, SIGKILL);
  }

  // The next start of the editor over the file.
  LaunchOptions nextStart() const { return start("vorned-nowait", {}); }

  // What BIG.TXT holds; OTHER.LNK, where there is one, holds the same.
  Holds holds() const {
    std::string now = dir_.read("BIG.TXT");
    if (way_ == SaveWay::inPlace) {
      EXPECT_TRUE(dir_.read("OTHER.LNK") == now) << "the link is another file now";
    }
    return now == old_ ? Holds::oldText : now == new_ ? Holds::newText : Holds::neither;
  }

  // The save's own files, beside the file and in TMPDIR, that hold the text
  // of `kind` ("old" or "save") whole.
  int wholeCopies(const std::string& kind) const {
    const std::string& text = kind == "old" ? old_ : new_;
    int copies = 0;
    for (const TempDir* place : {&dir_, &temp_})
      for (const std::string& name : namesIn(place->path()))
        copies += name.starts_with(".BIG.TXT.vorned-" + kind + "-") && place->read(name) == text;
    return copies;
  }

  // Nothing but what was there before the save, in both places.
  bool noLeftovers() const { return names() == before_; }

 private:
  void readOnlyDirectory() {
    if (geteuid() == 0) {
      // Root writes anywhere: the editor runs as another user, the directory stays root's.
      EXPECT_TRUE(giveToUnprivilegedUser(dir_.path("BIG.TXT")));
      EXPECT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    } else {
      EXPECT_EQ(chmod(dir_.path().c_str(), 0555), 0);
    }
  }

  LaunchOptions start(const std::string& program, std::vector<std::pair<std::string, std::string>> env) const {
    env.emplace_back("TMPDIR", temp_.path());
    std::vector<std::string> wrapper;
    if (way_ == SaveWay::inPlaceReadOnly) wrapper = unprivileged().words;
    return editorOptions(dir_, {.args = {"big.txt"}, .env = env, .program = program, .wrapper = wrapper});
  }

  std::set<std::string> names() const {
    std::set<std::string> all = namesIn(dir_.path());
    for (const std::string& name : namesIn(temp_.path())) all.insert("TMPDIR/" + name);
    return all;
  }

  SaveWay way_;
  TempDir dir_, temp_;
  std::string old_, new_;
  std::set<std::string> before_;
};

// Killed at every step of a save, the file and its other link hold the old
// text or the new one whole, or both are kept whole beside it and the next
// start asks which to put back before anything else. A leftover of no use
// is removed by the next start without a word.
TEST(FaultsSave, KilledDuringAnInPlaceSaveKeepsACopyOfTheOldText) {
  const Wrapper asUser = unprivileged();
  if (!asUser.missing.empty()) GTEST_SKIP() << "the read-only directory's cases: " << asUser.missing;
  const struct {
    SaveWay way;
    const char* step;
    Holds holds;
  } cases[] = {
      {SaveWay::inPlace, "copying-old-text:1048576", Holds::oldText},
      {SaveWay::inPlace, "writing-new-text:1048576", Holds::oldText},
      {SaveWay::inPlace, "new-text-synced", Holds::oldText},
      {SaveWay::inPlace, "copying-new-text:65536", Holds::neither},
      {SaveWay::inPlace, "copying-new-text:3145728", Holds::neither},
      {SaveWay::inPlace, "file-written", Holds::newText},
      {SaveWay::inPlaceReadOnly, "copying-new-text:1048576", Holds::neither},
      {SaveWay::renamed, "writing-new-text:1048576", Holds::oldText},
      {SaveWay::renamed, "new-text-synced", Holds::oldText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("killed at ") + c.step + (c.way == SaveWay::renamed ? ", renamed" : ", in place"));
    KilledSave save(c.way);
    save.saveKilledAt(c.step);
    Holds holds = save.holds();
    EXPECT_EQ(holds, c.holds);
    PtySession s(save.nextStart());
    if (holds == Holds::neither) {
      EXPECT_EQ(save.wholeCopies("old"), 1);
      EXPECT_EQ(save.wholeCopies("save"), 1);
      ASSERT_TRUE(s.waitForText("Save Cut Short")) << s.screen();
      EXPECT_TRUE(s.waitForText("big.txt"));  // the name as given
      EXPECT_TRUE(s.waitForText("O  Put the old text back"));
      EXPECT_TRUE(s.waitForText("N  Put the new text in"));
      EXPECT_TRUE(s.waitForText("K  Keep the file as it is"));
      s.type("k");
    }
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    EXPECT_TRUE(s.screen().find("Save Cut Short") == std::string::npos) << s.screen();
    if (holds != Holds::neither) {
      EXPECT_TRUE(save.noLeftovers());
    }
    ASSERT_TRUE(quitWithoutSaving(s));
    ASSERT_TRUE(s.waitForExit());
  }
}

// The next start's question over a file that holds part of each text: O puts
// the old text back, N the new one, both in place (the link holds it too) and
// the copies are removed; K (or any other key) keeps the file and both
// copies, and the start after asks again. The editor then opens the file.
TEST(FaultsSave, TheNextStartPutsTheChosenTextOfACutSaveBack) {
  const Wrapper asUser = unprivileged();
  if (!asUser.missing.empty()) GTEST_SKIP() << "the read-only directory's cases: " << asUser.missing;
  const struct {
    SaveWay way;
    std::string keys;  // answers at one start after another
    Holds holds;       // what the file holds then
    const char* shown; // the editor's first line
  } cases[] = {
      {SaveWay::inPlace, "o", Holds::oldText, "0123456789 abc"},
      {SaveWay::inPlace, "N", Holds::newText, "@0123456789 abc"},
      {SaveWay::inPlace, "kk", Holds::neither, "@0123456789 abc"},
      {SaveWay::inPlace, "xo", Holds::oldText, "0123456789 abc"},
      {SaveWay::inPlaceReadOnly, "n", Holds::newText, "@0123456789 abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("answered " + c.keys);
    KilledSave save(c.way);
    save.saveKilledAt("copying-new-text:1048576");
    ASSERT_EQ(save.holds(), Holds::neither);
    for (char key : c.keys) {
      PtySession s(save.nextStart());
      ASSERT_TRUE(typeWhenShown(s, "Save Cut Short", std::string(1, key))) << s.screen();
      ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
      EXPECT_TRUE(s.waitForText(c.shown)) << s.screen();
      ASSERT_TRUE(quitWithoutSaving(s));
      ASSERT_TRUE(s.waitForExit());
    }
    EXPECT_EQ(save.holds(), c.holds);
    if (c.holds == Holds::neither) {
      EXPECT_EQ(save.wholeCopies("old"), 1);
      EXPECT_EQ(save.wholeCopies("save"), 1);
    } else {
      EXPECT_TRUE(save.noLeftovers());
    }
  }
}

}  // namespace
}  // namespace vorn::test::e2e
