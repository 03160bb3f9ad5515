// Saves that cannot be carried out, and a save cut short by SIGKILL: the old
// file stays byte for byte, no temporary file is left beside it, the text
// stays in the editor and the terminal is given back.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/vorned_support.h"

namespace vorn::e2e {
namespace {

using namespace std::string_literals;

const std::string original = "first\r\nsecond\r\n";
const std::vector<std::string> asNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                           "--clear-groups", "--"};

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
  bool unprivileged;   // permission bits only stop a user other than root
  // Owner of the directory (-1: root); the file stays root's.
  int directoryOwner;
};

TEST(FaultsSave, FailedSavesKeepTheOldFileAndTheText) {
  const FailedSave cases[] = {
      {"file size limit", {"/usr/bin/prlimit", "--fsize=24", "--"}, "", "File too large", false, -1},
      {"read-only directory", asNobody, "new.txt", "Permission denied", true, -1},
      {"read-only file", asNobody, "", "Permission denied", true, 65534},
      {"a directory's name", {}, "sub", "Is a directory", false, -1},
  };
  for (const FailedSave& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.unprivileged && geteuid() != 0) {
      std::cerr << "skipped (needs root to run as user 65534): " << c.what << "\n";
      continue;
    }
    TempDir dir;
    dir.write("REPORT.TXT", original);
    ASSERT_EQ(mkdir(dir.path("sub").c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    if (c.directoryOwner >= 0) {
      ASSERT_EQ(chown(dir.path().c_str(), c.directoryOwner, -1), 0);
    }
    std::set<std::string> before = namesIn(dir.path());
    PtySession s(editorOptions(dir, {.args = {"report.txt"}, .wrapper = c.wrapper}));
    ASSERT_TRUE(s.waitForText("VORN Editor")) << s.screen();
    s.type("kept and a longer first line ");
    s.type(keys::f10);
    ASSERT_TRUE(s.waitForText("Save Option"));
    s.type(c.answer + std::string(keys::enter));
    ASSERT_TRUE(s.waitForText("Save Error")) << s.screen();
    EXPECT_TRUE(s.waitForText(c.reason)) << s.screen();
    EXPECT_EQ(dir.read("REPORT.TXT"), original);
    EXPECT_EQ(namesIn(dir.path()), before);
    s.type("k");
    EXPECT_TRUE(s.waitForText("kept and a longer first line first"));
    s.typeEsc();
    ASSERT_TRUE(s.waitForText("WARNING"));
    s.type("q");
    ASSERT_TRUE(s.waitForExit());
    EXPECT_TRUE(s.modesRestored());
    EXPECT_TRUE(s.cursorVisible());
    EXPECT_EQ(dir.read("REPORT.TXT"), original);
    EXPECT_EQ(namesIn(dir.path()), before);
  }
}

// 50 MB of short lines, saved with one character more; the program is killed
// at several moments of the save.
TEST(FaultsSave, KilledDuringALargeSaveLeavesOldOrNewWhole) {
  std::string line = "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
  std::string old;
  while (old.size() < (50u << 20)) old += line;
  const std::string updated = "@" + old;
  int sawOld = 0, sawNew = 0;
  for (int delayMs : {0, 5, 20, 50, 100, 200, 400}) {
    SCOPED_TRACE(delayMs);
    TempDir dir;
    dir.write("BIG.TXT", old);
    PtySession s(editorOptions(dir, {.args = {"big.txt"}}));
    ASSERT_TRUE(s.waitForText("VORN Editor", Milliseconds(60000)));
    s.type("@");
    ASSERT_TRUE(s.waitForText("@0123456789"));
    s.type(keys::f10);
    ASSERT_TRUE(s.waitForText("Save Option"));
    s.type(keys::enter);
    std::this_thread::sleep_for(Milliseconds(delayMs));
    s.kill(SIGKILL);
    ASSERT_TRUE(s.waitForExit());
    std::string now = dir.read("BIG.TXT");
    bool whole = now == old || now == updated;
    EXPECT_TRUE(whole) << "size " << now.size();
    sawOld += now == old;
    sawNew += now == updated;
  }
  std::cerr << "old text " << sawOld << " times, new text " << sawNew << " times\n";
}

}  // namespace
}  // namespace vorn::e2e
