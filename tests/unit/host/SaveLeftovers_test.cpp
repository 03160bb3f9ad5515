/*
 * Checks what becomes of the copies that an interrupted save leaves behind. The fixture builds
 * such copies with createTempFile, either beside the file or in the directory TMPDIR names.
 * sortSaveLeftovers then removes those no longer needed and returns a pair of old and new text
 * where the file matches neither. writeCutSaveText puts the chosen text of such a pair into the
 * file, after which both copies are gone.
 */
#include "runtime/host/SaveLeftovers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "runtime/host/SafeReplaceTarget.h"
#include "runtime/host/SafeReplaceTempFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn::host {
namespace {

namespace fs = std::filesystem;

const std::string oldText = "old text\r\n", newText = "new text, longer\r\n";

class SaveLeftoversTest : public ::testing::Test {
 protected:
  SaveLeftoversTest() { test::writeFile(file, oldText); }

  // One file of a save of `file` in `place`, holding `bytes`.
  std::string saveFile(const std::string& place, SaveFileKind kind, const std::string& bytes,
                       const std::string& tag = "") {
    // The file's resolved target goes into the making of the temporary file, which ties the copy
    // to this file. Its tag is remembered so that a second copy can be made as the partner of the
    // first.
    Result<ReplaceTarget> target = resolveReplaceTarget(file);
    Result<TempFile> made = createTempFile(place, *target, kind, tag);
    EXPECT_TRUE(made.ok()) << made.reason();
    ::close(made->fd);
    test::writeFile(made->path, bytes);
    lastTag = made->tag;
    return made->path;
  }

  // Bare names from both directories in one set, so a copy left in either place is seen.
  std::set<std::string> names() const {
    std::set<std::string> all;
    for (const std::string& place : {dir.path(), temp.path()})
      for (const auto& entry : fs::directory_iterator(place)) all.insert(entry.path().filename());
    return all;
  }

  // The order of declaration matters: temp must exist before TMPDIR is pointed at it, and dir
  // before file is built from it.
  test::TempDir dir, temp;
  test::ScopedEnv tmpdir{"TMPDIR", temp.path().c_str()};
  std::string file = dir / "REPORT.TXT";
  std::string lastTag;
};

// A save's files are removed unless the file holds part of each text: then
// both stay, for the user to choose.
TEST_F(SaveLeftoversTest, OnlyASaveCutWhileTheFileHeldPartOfEachTextIsKept) {
  // In the last row the first 8 bytes of the new text have gone over the old one: "old text"
  // became "new text" and the old line end still follows. That equals neither whole text, so both
  // copies are needed. In the other rows the file is whole, even where a copy was cut short.
  const struct {
    const char* what;
    const char* oldCopy;  // nullptr: none
    const char* newCopy;
    const char* fileHolds;
    bool kept;
  } cases[] = {
      {"the new text alone (renamed over, or done)", nullptr, "new text, lon", "old text\r\n", false},
      {"the old text's copy alone", "old te", nullptr, "old text\r\n", false},
      {"both, the file not yet touched", "old text\r\n", "new text, longer\r\n", "old text\r\n", false},
      {"both, the file written whole", "old text\r\n", "new text, longer\r\n", "new text, longer\r\n", false},
      {"both, the file part of each", "old text\r\n", "new text, longer\r\n", "new text\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeFile(file, c.fileHolds);
    std::string tag, oldPath, newPath;
    for (bool besideTheFile : {true, false}) {
      const std::string& place = besideTheFile ? dir.path() : temp.path();
      if (c.oldCopy) oldPath = saveFile(place, SaveFileKind::oldText, c.oldCopy);
      // The new text takes the old copy's tag, which marks the two as one save.
      if (c.newCopy) newPath = saveFile(place, SaveFileKind::newText, c.newCopy, c.oldCopy ? lastTag : "");
      std::vector<CutSave> cut = sortSaveLeftovers(file);
      if (c.kept) {
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_EQ(cut[0].oldText, oldPath);
        EXPECT_EQ(cut[0].newText, newPath);
        // The file and its two copies.
        EXPECT_EQ(names().size(), 3u);
        // The first round chooses the old text, the second the new one, so both choices are tried.
        ASSERT_TRUE(writeCutSaveText(cut[0], besideTheFile ? CutSaveText::oldText : CutSaveText::newText).ok());
        EXPECT_EQ(test::readFile(file), besideTheFile ? oldText : newText);
        // Back to the half-written state, which the round for the other directory needs.
        test::writeFile(file, c.fileHolds);
      } else {
        EXPECT_TRUE(cut.empty());
      }
      EXPECT_EQ(names(), std::set<std::string>{"REPORT.TXT"});
    }
  }
}

// Files named as ours that a save of this file did not make stay as they are.
TEST_F(SaveLeftoversTest, FilesNamedAsOursThatAreNotAreLeftAlone) {
  test::writeFile(dir / "OTHER.TXT", "");
  Result<ReplaceTarget> other = resolveReplaceTarget(dir / "OTHER.TXT");
  Result<TempFile> otherFiles = createTempFile(dir.path(), *other, SaveFileKind::newText);
  ASSERT_TRUE(otherFiles.ok());
  ::close(otherFiles->fd);
  // Another file's save, renamed to this file's name prefix.
  std::string renamed = dir / (".REPORT.TXT.vorned-save-" + otherFiles->tag);
  // The name now fits this file, but the copy was made for OTHER.TXT, so the name alone must not
  // be enough to remove it.
  fs::rename(otherFiles->path, renamed);
  // A link under a name that is this file's.
  std::string linked = saveFile(dir.path(), SaveFileKind::newText, newText);
  // The link takes over a name that was really generated for this file, and points at the file
  // itself.
  fs::remove(linked);
  fs::create_symlink(file, linked);
  std::set<std::string> before = names();
  EXPECT_TRUE(sortSaveLeftovers(file).empty());
  EXPECT_EQ(names(), before);
  EXPECT_EQ(test::readFile(file), oldText);
}

}  // namespace
}  // namespace vorn::host
