/*
 * Checks what writeCrashCopy leaves on disk, given a list of candidate names and a source made of
 * plain functions and an owner pointer. The two setters hold names and source outside the fixture,
 * so they must run before the copy is written, and what they set lasts into later tests unless
 * cleared. The files are then read back to see which name was used and with what bytes.
 */
#include "runtime/host/CrashCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn::host {
namespace {

using test::readFile;
using test::TempDir;

struct Pieces {
  std::string before, after;
  bool changed = true;
  LineEnds lineEnds = LineEnds::crlf;
};

CrashSource sourceOf(const Pieces& pieces) {
  return {[](const void* owner) {
            const auto* p = static_cast<const Pieces*>(owner);
            return TextParts{p->before, p->after};
          },
          [](const void* owner) { return static_cast<const Pieces*>(owner)->changed; }, &pieces,
          [](const void* owner) { return static_cast<const Pieces*>(owner)->lineEnds; }};
}

class CrashCopyTest : public testing::Test {
 protected:
  // The source points at a Pieces local to the test body, already gone when this runs; clearing it
  // keeps a later test from calling through that pointer.
  ~CrashCopyTest() override {
    setCrashCopyNames({});
    setCrashSource({});
  }
  TempDir dir;
};

// Taken names and links are passed over, the text is joined and in text
// mode, and the file is its owner's only.
TEST_F(CrashCopyTest, FirstFreeNameGetsTheTextAsItLies) {
  test::writeFile(dir / "T.save", "older");
  // The link's target does not exist, so writing through the link would create victim.
  ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "T.save1").c_str()), 0);
  setCrashCopyNames({dir / "T.save", dir / "T.save1", dir / "T.save2"});
  Pieces text{"one\ntw", "o\n"};
  setCrashSource(sourceOf(text));
  writeCrashCopy();
  EXPECT_EQ(readFile(dir / "T.save"), "older");
  EXPECT_FALSE(std::filesystem::exists(dir / "victim"));
  EXPECT_EQ(readFile(dir / "T.save2"), "one\r\ntwo\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "T.save2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(CrashCopyTest, AnLfTextKeepsItsLineEnds) {
  setCrashCopyNames({dir / "T.save"});
  Pieces text{"one\ntw", "o\n", true, LineEnds::lf};
  setCrashSource(sourceOf(text));
  writeCrashCopy();
  EXPECT_EQ(readFile(dir / "T.save"), "one\ntwo\n");
}

TEST_F(CrashCopyTest, NothingForAnUnchangedTextOrWithoutASource) {
  setCrashCopyNames({dir / "T.save"});
  writeCrashCopy();  // no source yet
  Pieces text{"sa", "me\n", false};
  setCrashSource(sourceOf(text));
  writeCrashCopy();
  EXPECT_FALSE(std::filesystem::exists(dir / "T.save"));
}

}  // namespace
}  // namespace vorn::host
