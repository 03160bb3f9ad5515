// Files too long to read whole: held as pieces over the file, they open at
// once, are edited and saved exactly in a little memory, are never mixed
// with another version of the file written meanwhile, and are kept whole in
// an emergency.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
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

// Whether the file at `path` is `head`, zeros, then `tail`, `size` bytes in all.
bool holdsSparse(const std::string& path, const std::string& head, std::uint64_t size, const std::string& tail) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  std::string block(1 << 20, '\0');
  std::uint64_t at = 0;
  bool same = true;
  while (same) {
    ssize_t n = ::read(fd, block.data(), block.size());
    if (n <= 0) break;
    for (ssize_t i = 0; i < n && same; ++i, ++at) {
      char expected = at < head.size() ? head[at] : at >= size - tail.size() ? tail[at - (size - tail.size())] : '\0';
      same = block[static_cast<std::size_t>(i)] == expected;
    }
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

}  // namespace
}  // namespace vorn::test::e2e
