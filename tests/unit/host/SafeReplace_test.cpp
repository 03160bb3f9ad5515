/*
 * Checks the replacing of a file's content through SafeReplace: begin resolves the path and may
 * refuse, write takes the content, and commit makes it final. Without a commit, abandoning or
 * destroying the object must leave the old file as it was. The tests tell two ways of writing
 * apart by inode, owner and directory listing: a new file put under the name, or the existing file
 * written in place. Cases that change process limits or user identity run in a forked child, which
 * reports back through its exit code.
 */
#include "runtime/host/SafeReplace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <grp.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn::host {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
// Exit code for "could not become the other user"; the test bodies return only small codes, so it
// clashes with none of them.
constexpr int childSkipped = 77;

using test::readFile;

// The mode is set by chmod after the stream has closed, so the umask does not alter it and even a
// read-only file can be given its content first.
void writeFile(const fs::path& path, const std::string& content, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << content;
  ::chmod(path.c_str(), mode);
}

// Hidden names are listed too, so a temporary file left behind shows up in a comparison.
std::set<std::string> entries(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// Does not follow links: for a link this is the status of the link itself.
struct stat statusOf(const fs::path& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status;
}

// The whole of a replacement: begin, write, commit; the first reason if not.
bool replace(const fs::path& path, const std::string& content, std::string& error) {
  auto replacement = SafeReplace::begin(path);
  Status done = replacement.ok() ? (*replacement)->write(content) : replacement.status();
  // Commit runs only after a good write. When begin failed, done already holds its reason and the
  // missing object is not touched.
  if (done.ok()) done = (*replacement)->commit();
  error = done.reason();
  return done.ok();
}

// Runs `body` in a child process; its exit code, or -1 if it died.
int inChild(const std::function<int()>& body) {
  pid_t pid = ::fork();
  // _exit skips the exit handlers and stream flushing inherited from the parent, so the child
  // cannot repeat the test program's output or cleanup.
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child: as root, become an unprivileged user first (permission bits
// stop no write of root's).
bool becomeUnprivileged() {
  if (::geteuid() != 0) return true;
  // The user id goes last: once root is given up, the process may no longer change its groups.
  return ::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
         ::setresuid(nobody, nobody, nobody) == 0;
}

// Gives each test a fresh directory. scratch must stay declared before dir, which is initialised
// from it.
class SafeReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ::chmod(dir.c_str(), 0755); }  // for the unprivileged cases

  test::TempDir scratch;
  fs::path dir = scratch.path();
  std::string error;
};

// 0666 less the umask: 002 takes only the others' write bit, so a mode of
// 0644 or one that ignores the umask shows.
TEST_F(SafeReplaceTest, NewFileGetsContentAndModeFromUmask) {
  // The umask belongs to the whole process, so it is put back right after the replacement and does
  // not reach later tests.
  mode_t saved = ::umask(002);
  EXPECT_TRUE(replace(dir / "new.txt", "a\r\nb", error)) << error;
  ::umask(saved);
  EXPECT_EQ(readFile(dir / "new.txt"), "a\r\nb");
  EXPECT_EQ(statusOf(dir / "new.txt").st_mode & 07777, 0664u);
  EXPECT_EQ(entries(dir), (std::set<std::string>{"new.txt"}));
}

TEST_F(SafeReplaceTest, ReplacementKeepsModeBitsAndLeavesNoTemporaryFile) {
  // None of these modes is 0644, the usual result for a new file, so a replacement that forgot to
  // copy the mode would be noticed.
  for (mode_t mode : {0600, 0640, 0755, 0604}) {
    writeFile(dir / "f", "old content", mode);
    EXPECT_TRUE(replace(dir / "f", "new", error)) << error;
    EXPECT_EQ(readFile(dir / "f"), "new");
    EXPECT_EQ(statusOf(dir / "f").st_mode & 07777, mode);
    EXPECT_EQ(entries(dir), (std::set<std::string>{"f"}));
  }
}

TEST_F(SafeReplaceTest, ExtendedAttributesAreKept) {
  writeFile(dir / "f", "old");
  // Not every file system takes user attributes; where this one refuses, there is nothing to
  // compare.
  if (::setxattr((dir / "f").c_str(), "user.note", "kept", 4, 0) != 0)
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  ASSERT_TRUE(replace(dir / "f", "new", error)) << error;
  // The attribute is stored as 4 bytes without a terminator; the zeroed buffer supplies it for the
  // string comparison.
  char value[16] = {};
  EXPECT_EQ(::getxattr((dir / "f").c_str(), "user.note", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
}

TEST_F(SafeReplaceTest, SymbolicLinksAreFollowedAndKept) {
  fs::create_directories(dir / "real" / "deep");
  fs::create_directory(dir / "links");
  writeFile(dir / "real" / "deep" / "f.txt", "old", 0600);
  // Relative link targets count from the directory holding the link. So "second" leads to "first",
  // then to dirlink/deep/f.txt, and through ../real to real/deep/f.txt.
  fs::create_directory_symlink("../real", dir / "links" / "dirlink");
  fs::create_symlink("dirlink/deep/f.txt", dir / "links" / "first");
  fs::create_symlink("first", dir / "links" / "second");

  ASSERT_TRUE(replace(dir / "links" / "second", "new", error)) << error;
  EXPECT_EQ(readFile(dir / "real" / "deep" / "f.txt"), "new");
  EXPECT_EQ(statusOf(dir / "real" / "deep" / "f.txt").st_mode & 07777, 0600u);
  EXPECT_EQ(fs::read_symlink(dir / "links" / "second"), "first");
  EXPECT_EQ(fs::read_symlink(dir / "links" / "first"), "dirlink/deep/f.txt");
  // Neither the directory of the links nor that of the real file may keep a temporary file, and
  // the links must still be links.
  EXPECT_EQ(entries(dir / "links"), (std::set<std::string>{"dirlink", "first", "second"}));
  EXPECT_EQ(entries(dir / "real" / "deep"), (std::set<std::string>{"f.txt"}));
}

// The missing target is created where the link points, and the link stays a link.
TEST_F(SafeReplaceTest, DanglingLinkCreatesItsTarget) {
  fs::create_directory(dir / "d");
  fs::create_symlink("d/made.txt", dir / "link");
  ASSERT_TRUE(replace(dir / "link", "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(readFile(dir / "d" / "made.txt"), "new");
}

// Renaming a new file over "a" would give it a new inode and leave "b" with the old text. The old
// content is longer, so a missing truncation would show as a leftover tail.
TEST_F(SafeReplaceTest, HardLinkedFileIsWrittenInPlace) {
  writeFile(dir / "a", "old content, longer than the new");
  fs::create_hard_link(dir / "a", dir / "b");
  ino_t inode = statusOf(dir / "a").st_ino;
  ASSERT_TRUE(replace(dir / "a", "new", error)) << error;
  EXPECT_EQ(readFile(dir / "a"), "new");
  EXPECT_EQ(readFile(dir / "b"), "new");
  EXPECT_EQ(statusOf(dir / "a").st_ino, inode);
  EXPECT_EQ(entries(dir), (std::set<std::string>{"a", "b"}));
}

TEST_F(SafeReplaceTest, NamesThatDenoteNoWritableFileFailWithTheSystemsReason) {
  fs::create_directory(dir / "sub");
  writeFile(dir / "plain", "x");
  fs::create_symlink("sub", dir / "tosub");
  fs::create_symlink("loop", dir / "loop");
  const struct {
    fs::path path;
    const char* reason;
  } cases[] = {
      {dir / "sub", "Is a directory"},
      {dir / "sub/", "Is a directory"},
      {dir / "tosub", "Is a directory"},
      {dir / "missing" / "f.txt", "No such file or directory"},
      {dir / "plain" / "f.txt", "Not a directory"},
      {dir / "loop", "Too many levels of symbolic links"},
      {"", "No such file or directory"},
  };
  // The refusal must come from begin, before any content is handed over, and must create nothing,
  // as the listing below confirms.
  for (const auto& c : cases) {
    auto replacement = SafeReplace::begin(c.path);
    EXPECT_FALSE(replacement.ok()) << c.path;
    EXPECT_EQ(replacement.reason(), c.reason) << c.path;
  }
  EXPECT_EQ(entries(dir), (std::set<std::string>{"sub", "plain", "tosub", "loop"}));
}

// Every failure leaves the old file as it was, for both ways of writing.
class SafeReplaceFailureTest : public SafeReplaceTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The listing is taken last, so it includes the second link when there is one.
  void SetUp() override {
    SafeReplaceTest::SetUp();
    writeFile(dir / "f", old, 0640);
    if (hardLinked()) fs::create_hard_link(dir / "f", dir / "g");
    before = entries(dir);
  }
  // True gives the file a second name, which selects writing in place; false leaves a single name.
  bool hardLinked() const { return GetParam(); }
  void expectOldFileIntact() {
    EXPECT_EQ(readFile(dir / "f"), old);
    if (hardLinked()) {
      EXPECT_EQ(readFile(dir / "g"), old);
    }
    EXPECT_EQ(statusOf(dir / "f").st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir), before);
  }

  // 600 + 11 = 611 bytes: longer than the short replacement text, shorter than the 5000-byte one,
  // and within the 1000-byte limit set further down.
  const std::string old = std::string(600, 'o') + "\nlast line\n";
  std::set<std::string> before;
};

TEST_P(SafeReplaceFailureTest, AbandonAndDestructorLeaveTheOldFile) {
  for (const std::string& content : {std::string("short"), std::string(5000, 'n')}) {
    auto replacement = SafeReplace::begin(dir / "f");
    ASSERT_TRUE(replacement.ok()) << replacement.reason();
    ASSERT_TRUE((*replacement)->write(content).ok());
    (*replacement)->abandon();
    expectOldFileIntact();
    // An abandoned replacement cannot be committed afterwards.
    EXPECT_FALSE((*replacement)->commit().ok());

    replacement = SafeReplace::begin(dir / "f");
    ASSERT_TRUE(replacement.ok()) << replacement.reason();
    ASSERT_TRUE((*replacement)->write(content).ok());
    // Destroys the replacement without a commit, which must have the same effect as abandon.
    replacement->reset();
    expectOldFileIntact();
  }
}

TEST_P(SafeReplaceFailureTest, WriteOverTheFileSizeLimitFailsCleanly) {
  // The limit is set in a child because an unprivileged process cannot raise a hard limit again.
  // SIGXFSZ is ignored since its default action kills the process; ignored, it lets the write fail
  // with "File too large". The old 611 bytes fit under 1000 and the new 3000 do not. Each exit
  // code from 10 to 14 names the step that went wrong.
  int code = inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {1000, 1000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    auto replacement = SafeReplace::begin(dir / "f");
    if (!replacement.ok()) return 11;
    Status written = (*replacement)->write(std::string(3000, 'n'));
    if (written.ok()) return 12;
    if (written.reason() != "File too large") return 13;
    // Commit after a failed write must fail too, and still give the first reason.
    Status committed = (*replacement)->commit();
    if (committed.ok() || committed.reason() != "File too large") return 14;
    return 0;
  });
  EXPECT_EQ(code, 0);
  expectOldFileIntact();
}

INSTANTIATE_TEST_SUITE_P(Both, SafeReplaceFailureTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HardLinked" : "SingleLink"; });

// Cases where permission bits matter: run as an unprivileged user.
class SafeReplaceUnprivilegedTest : public SafeReplaceTest {
 protected:
  // `body` as that user; skipped when no such user can be had.
  void asUnprivileged(const std::function<int()>& body) {
    int code = inChild([&] { return becomeUnprivileged() ? body() : childSkipped; });
    if (code == childSkipped) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(code, 0);
  }
  // Owned by the user the child runs as.
  void giveAway(const fs::path& path) {
    // Without root the files already belong to the user the child runs as, so nothing needs to
    // change.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
    }
  }
};

TEST_F(SafeReplaceUnprivilegedTest, ReadOnlyDirectoryFileWrittenInPlaceCopyInTmpdir) {
  fs::create_directory(dir / "ro");
  fs::create_directory(dir / "tmp");
  ::chmod((dir / "tmp").c_str(), 0777);
  // The child may write the file but not add names to its directory. When run by root, the
  // directory is root's with 0755; otherwise the runner owns it, so its write bit is removed with
  // 0555.
  writeFile(dir / "ro" / "f", "old content", 0644);
  giveAway(dir / "ro" / "f");
  ::chmod((dir / "ro").c_str(), ::geteuid() == 0 ? 0755 : 0555);
  ino_t inode = statusOf(dir / "ro" / "f").st_ino;

  asUnprivileged([&] {
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    std::string why;
    // First a replacement dropped after its write: the old content must be there again before the
    // real one starts.
    auto abandoned = SafeReplace::begin(dir / "ro" / "f");
    if (!abandoned.ok() || !(*abandoned)->write("xx").ok()) return 1;
    abandoned->reset();
    if (readFile(dir / "ro" / "f") != "old content") return 2;
    return replace(dir / "ro" / "f", "new", why) ? 0 : 3;
  });
  EXPECT_EQ(readFile(dir / "ro" / "f"), "new");
  // The same inode shows that the file was written in place; the empty tmp directory shows that no
  // copy stays behind.
  EXPECT_EQ(statusOf(dir / "ro" / "f").st_ino, inode);
  EXPECT_EQ(entries(dir / "ro"), (std::set<std::string>{"f"}));
  EXPECT_TRUE(entries(dir / "tmp").empty());
}

// The child could create and rename files in this 0777 directory, but a new file would belong to
// the child. Root must still be the owner, so the content has to go into the existing file.
TEST_F(SafeReplaceUnprivilegedTest, FileOfAnotherOwnerKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
  fs::create_directory(dir / "shared");
  ::chmod((dir / "shared").c_str(), 0777);
  writeFile(dir / "shared" / "f", "old", 0666);
  asUnprivileged([&] {
    std::string why;
    return replace(dir / "shared" / "f", "new", why) ? 0 : 1;
  });
  EXPECT_EQ(readFile(dir / "shared" / "f"), "new");
  EXPECT_EQ(statusOf(dir / "shared" / "f").st_uid, 0u);
  EXPECT_EQ(entries(dir / "shared"), (std::set<std::string>{"f"}));
}

// Renaming over a file needs write permission on the directory only, so the system would allow it
// here. The refusal must therefore come from the file's own mode.
TEST_F(SafeReplaceUnprivilegedTest, ReadOnlyFileIsRefusedInAWritableDirectory) {
  fs::create_directory(dir / "rw");
  giveAway(dir / "rw");
  writeFile(dir / "rw" / "f", "old", 0444);
  giveAway(dir / "rw" / "f");
  asUnprivileged([&] {
    auto refused = SafeReplace::begin(dir / "rw" / "f");
    return !refused.ok() && refused.reason() == "Permission denied" ? 0 : 1;
  });
  EXPECT_EQ(readFile(dir / "rw" / "f"), "old");
  EXPECT_EQ(entries(dir / "rw"), (std::set<std::string>{"f"}));
}

}  // namespace
}  // namespace vorn::host
