// Files too long to read whole: held as pieces over the file, they open at
// once (picked from the listing too), are edited and saved exactly in a
// little memory, in place too, are never mixed with another version of the
// file written meanwhile, and are kept whole in an emergency.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"
#include "tests/e2e/harness/Wrappers.h"
#include "tests/support/TestFiles.h"

namespace vorn::test::e2e {
namespace {

std::string numberedLines(const std::string& word, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += word + " line " + std::to_string(i) + "\n";
  return lines;
}

// `head`, then zeros (a hole: no disk is used) up to `size` less the tail, then `tail`.
bool writeSparse(const std::string& path, const std::string& head, std::uint64_t size, const std::string& tail) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool written = ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
                 ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())) ==
                     static_cast<ssize_t>(tail.size());
  return ::close(fd) == 0 && written;
}

// Whether the file at `path` is `head`, zeros, then `tail`, `size` bytes in
// all; compared a block at a time, as gigabytes need.
bool holdsSparse(const std::string& path, const std::string& head, std::uint64_t size, const std::string& tail) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  std::string block(1 << 20, '\0'), expected(block.size(), '\0');
  std::uint64_t at = 0;
  bool same = true;
  while (same) {
    ssize_t n = ::read(fd, block.data(), block.size());
    if (n <= 0) break;
    auto length = static_cast<std::size_t>(n);
    std::memset(expected.data(), 0, length);
    // What of `part`, at `start` in the file, falls in this block.
    auto place = [&](const std::string& part, std::uint64_t start) {
      std::uint64_t from = std::max(at, start), to = std::min(at + length, start + part.size());
      if (from < to) std::memcpy(expected.data() + (from - at), part.data() + (from - start), to - from);
    };
    place(head, 0);
    place(tail, size - tail.size());
    same = std::memcmp(block.data(), expected.data(), length) == 0;
    at += length;
  }
  ::close(fd);
  return same && at == size;
}

TEST(VornedBigFiles, AFileOfGigabytesIsEditedAndSavedInLittleMemory) {
#ifdef VORN_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve far more address space than the limit leaves; the plain build runs this";
#endif
  constexpr std::uint64_t size = 2ull << 30;
  TempDir dir;
  std::string head = numberedLines("first", 100);
  std::string tail = numberedLines("last", 100);
  ASSERT_TRUE(writeSparse(dir.path("BIG.TXT"), head, size, tail));
  const Wrapper limit = limited({"--as=" + std::to_string(256 << 20), "--"});  // ulimit -v 262144
  if (!limit.missing.empty()) GTEST_SKIP() << limit.missing;
  PtySession s(editorOptions(dir, {.args = {"big.txt"}, .wrapper = limit.words}));
  ASSERT_TRUE(s.waitForText("first line 0")) << s.screen();
  s.type(keys::down + keys::down + "A");
  ASSERT_TRUE(s.waitForText("Afirst line 2")) << s.screen();
  // The end waits for the reading; then a line typed there.
  s.type(keys::f6 + "Z");
  ASSERT_TRUE(s.waitForText("last line 99", Milliseconds(60000))) << s.screen();
  ASSERT_TRUE(s.waitForText("Z", Milliseconds(60000))) << s.screen();
  ASSERT_TRUE(saveWith(s, keys::enter));
  ASSERT_TRUE(s.waitForExit(Milliseconds(120000)));
  EXPECT_TRUE(s.exitStatus()->exited);
  std::string edited = head;
  edited.insert(edited.find("first line 2"), "A");
  EXPECT_TRUE(holdsSparse(dir.path("BIG.TXT"), edited, size + 2, tail + "Z")) << "the saved text differs";
}

// Cut short and written anew while it is read: the reading stops where it
// is, no byte of the new file shows or is kept, and a hang-up keeps
// everything typed with the old text as far as it was read (what could not
// be read back as it was, as NULs: the old file has zeros there anyway).
TEST(VornedBigFiles, AFileWrittenWhileItIsReadIsNeverMixedWithTheText) {
  // Long enough that the reading is under way when the file is written.
  constexpr std::uint64_t size = 1ull << 30;
  TempDir dir;
  std::string head = numberedLines("old", 1000);
  ASSERT_TRUE(writeSparse(dir.path("LOG.TXT"), head, size, "old end\n"));
  PtySession s(editorOptions(dir, {.args = {"log.txt"}}));
  ASSERT_TRUE(s.waitForText("old line 0")) << s.screen();
  std::string fresh = numberedLines("new", 1000);
  ASSERT_TRUE(writeFile(dir.path("LOG.TXT"), fresh));
  ASSERT_TRUE(s.waitForText("changed by another program", Milliseconds(60000))) << s.screen();
  s.type("typed ");
  ASSERT_TRUE(s.waitForText("typed old line 0")) << s.screen();
  s.type(keys::f6);  // to the end of what was read
  ASSERT_TRUE(waitUntilGone(s, "Line 1 ")) << s.screen();
  EXPECT_EQ(s.screen().find("new"), std::string::npos) << s.screen();
  s.kill(SIGHUP);
  ASSERT_TRUE(s.waitForExit(Milliseconds(60000)));
  std::string kept = dir.read("LOG.TXT.save");
  ASSERT_TRUE(kept.starts_with("typed " + head)) << kept.substr(0, 200);
  EXPECT_EQ(kept.find("new"), std::string::npos);
  EXPECT_EQ(kept.find_first_not_of('\0', 6 + head.size()), std::string::npos) << "only the old file's bytes";
  EXPECT_EQ(dir.read("LOG.TXT"), fresh);
}

TEST(VornedBigFiles, AHangUpKeepsAChangedLongTextWhole) {
  TempDir dir;
  std::string text;
  while (text.size() < (40u << 20)) text += "a line of a forty megabyte text\r\n";
  dir.write("REPORT.TXT", text);
  PtySession s(editorOptions(dir, {.args = {"report.txt"}}));
  ASSERT_TRUE(s.waitForText("VORN Editor"));
  s.type("x");
  ASSERT_TRUE(s.waitForText("xa line of"));
  s.kill(SIGHUP);
  ASSERT_TRUE(s.waitForExit(Milliseconds(60000)));
  EXPECT_EQ(dir.read("REPORT.TXT"), text);
  EXPECT_TRUE(dir.read("REPORT.TXT.save") == "x" + text) << "the emergency copy differs";
}

// +LINE[:COLUMN] in a text held as pieces: the editor reads up to that line
// and stands there, as in a text read whole; a line beyond the end is the last.
TEST(VornedBigFiles, AStartPositionIsReachedInATextHeldAsPieces) {
  std::string text;
  int lines = 0;
  while (text.size() < (40u << 20)) text += "line " + std::to_string(++lines) + " of a forty megabyte text\n";
  TempDir dir;
  dir.write("BIG.TXT", text);
  struct Case {
    std::string position;
    std::string title;  // the title line's place
    std::string shown;  // a line on the screen then
  };
  const Case cases[] = {
      {"+300000:3", "Line 300000 Col 3 ", "line 300000 of"},
      {"+99999999", "Line " + std::to_string(lines + 1) + " Col 1 ", "line " + std::to_string(lines) + " of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    PtySession s(editorOptions(dir, {.args = {c.position, "big.txt"}}));
    ASSERT_TRUE(s.waitForText(c.title, Milliseconds(60000))) << s.screen();
    EXPECT_TRUE(s.waitForText(c.shown)) << s.screen();
  }
}

// Picked from the missing-file menu's listing, a file too long to read whole
// is held as pieces as one named on the command line is: in less memory
// than its size (in the plain build: the sanitizers reserve far more), its
// first line shows, then its last, and it is saved byte for byte.
TEST(VornedBigFiles, AFilePickedFromTheListingIsHeldAsPieces) {
  constexpr std::uint64_t size = 64u << 20;
  TempDir dir;
  std::string head = numberedLines("first", 100);
  std::string tail = numberedLines("last", 100);
  ASSERT_TRUE(writeSparse(dir.path("BIG.TXT"), head, size, tail));
  struct stat before {}, after {};
  ASSERT_EQ(stat(dir.path("BIG.TXT").c_str(), &before), 0);
  Wrapper limit;
#ifndef VORN_SANITIZED
  limit = limited({"--as=" + std::to_string(48 << 20), "--"});
  if (!limit.missing.empty()) GTEST_SKIP() << limit.missing;
#endif
  PtySession s(editorOptions(dir, {.args = {"missing.txt"}, .wrapper = limit.words}));
  ASSERT_TRUE(typeWhenShown(s, "Selection?", "3")) << s.screen();
  ASSERT_TRUE(typeWhenShown(s, "Enter directory or <ENTER> for default:", keys::enter)) << s.screen();
  ASSERT_TRUE(typeWhenShown(s, "BIG.TXT", keys::enter)) << s.screen();
  ASSERT_TRUE(s.waitForText("first line 0")) << s.screen();
  s.type(keys::ctrlEnd);
  ASSERT_TRUE(s.waitForText("last line 99", Milliseconds(60000))) << s.screen();
  ASSERT_TRUE(saveWith(s, keys::enter));
  ASSERT_TRUE(s.waitForExit(Milliseconds(60000))) << s.screen();
  ASSERT_EQ(stat(dir.path("BIG.TXT").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "not saved: a save renames a new file over the old";
  EXPECT_TRUE(holdsSparse(dir.path("BIG.TXT"), head, size, tail)) << "the saved file differs";
}

// A directory for the editor's own files on another file system than
// `dir`'s where the machine has one in memory, as /tmp often is.
TempDir apartFrom(const TempDir& dir) {
  struct stat here {}, memory {};
  if (stat(dir.path().c_str(), &here) == 0 && stat("/dev/shm", &memory) == 0 && here.st_dev != memory.st_dev &&
      access("/dev/shm", W_OK) == 0)
    return TempDir("/dev/shm");
  return TempDir();
}

// Saved in place, over the file's own bytes (a rename would cut off its
// second link, or the directory may not be written in), a text held as
// pieces is read on from a private copy of the file, in TMPDIR: what the
// second save writes, most of it the file's first bytes, is as they were,
// in the file and in its link alike, and no copy is left behind.
TEST(VornedBigFiles, SavesInPlaceNeverReadTheBytesTheyWroteOver) {
  const Wrapper asUser = unprivileged();
  std::string text;  // just over the size held as pieces; a line out of place shows
  for (int i = 0; text.size() <= (32u << 20); ++i) text += "line " + std::to_string(i) + " held as pieces\r\n";
  for (bool linked : {true, false}) {
    SCOPED_TRACE(linked ? "a second link, TMPDIR on another file system" : "a directory the editor may not write in");
    if (!linked && !asUser.missing.empty()) GTEST_SKIP() << "the read-only directory's case: " << asUser.missing;
    TempDir dir;
    TempDir temp = linked ? apartFrom(dir) : TempDir();
    dir.write("BIG.TXT", text);
    ASSERT_EQ(chmod(temp.path().c_str(), 0777), 0);
    std::vector<std::string> wrapper;
    if (linked) {
      ASSERT_EQ(link(dir.path("BIG.TXT").c_str(), dir.path("OTHER.LNK").c_str()), 0);
    } else if (geteuid() == 0) {
      // Root writes anywhere: the editor runs as another user, the directory stays root's.
      ASSERT_TRUE(giveToUnprivilegedUser(dir.path("BIG.TXT")));
      ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
      wrapper = asUser.words;
    } else {
      ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    }
    auto holds = [&](const std::string& expected) {
      std::string now = dir.read("BIG.TXT");
      EXPECT_TRUE(!linked || dir.read("OTHER.LNK") == now) << "the link is another file now";
      return now == expected;
    };
    PtySession s(editorOptions(dir, {.args = {"big.txt"}, .env = {{"TMPDIR", temp.path()}}, .wrapper = wrapper}));
    ASSERT_TRUE(s.waitForText("line 0 held")) << s.screen();
    s.type(keys::down + "A");
    ASSERT_TRUE(s.waitForText("Aline 1 held")) << s.screen();
    s.type(keys::ctrl('S'));
    ASSERT_TRUE(s.waitForText("Saved", Milliseconds(60000))) << s.screen();
    std::string first = text;
    first.insert(first.find("line 1 "), "A");
    EXPECT_TRUE(holds(first)) << "the first save differs";
    s.type(keys::ctrlEnd + "Z");
    ASSERT_TRUE(s.waitForText("Z")) << s.screen();
    ASSERT_TRUE(saveWith(s, keys::enter));
    ASSERT_TRUE(s.waitForExit(Milliseconds(60000))) << s.screen();
    EXPECT_TRUE(holds(first + "Z")) << "the second save differs";
    auto entries = [](const TempDir& place) {
      return std::distance(std::filesystem::directory_iterator(place.path()), {});
    };
    EXPECT_EQ(entries(dir), linked ? 2 : 1);
    EXPECT_EQ(entries(temp), 0);
  }
}

}  // namespace
}  // namespace vorn::test::e2e
