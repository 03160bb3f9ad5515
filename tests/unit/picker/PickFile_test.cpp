/*
 * Runs the file picker end to end on a temporary directory and an in-memory terminal, and checks
 * the name it returns, the cells it draws and the state it leaves behind. Keys are queued before
 * pickFile starts, because the call returns only once a name is picked, the picker is cancelled or
 * the input runs out. pickFile is handed neither terminal nor platform, so each run keeps its own
 * platform scope alive around the call. Results are read from two places, the cells last shown on
 * the terminal and the cells held by the screen, which may differ when a stop cuts the picker
 * short.
 */
#include "runtime/picker/PickFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "runtime/core/CodePage437.h"
#include "runtime/core/ProgramStop.h"
#include "runtime/core/Utf8Locale.h"
#include "runtime/host/HostNames.h"
#include "runtime/picker/DirectoryListing.h"
#include "runtime/services/Platform.h"
#include "runtime/terminal/MemoryTerminal.h"
#include "tests/support/InDirectory.h"
#include "tests/support/Keys.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn {
namespace {

using test::InDirectory;
using test::TempDir;
using test::writeFile;

using test::keys::down;
using test::keys::end;
using test::keys::enter;
using test::keys::esc;
using test::keys::home;
using test::keys::pageDown;
using test::keys::right;

// Notes whether the mouse was reported while the picker waited for a key.
class WatchingTerminal : public MemoryTerminal {
 public:
  // The mouse flag is noted on entry to every read and overwritten by the next one. It has to be
  // caught here, because by the time pickFile returns reporting is off again.
  std::optional<KeyEvent> readKey(int timeoutMs) override {
    mouseWhileWaiting = mouseReporting;
    return MemoryTerminal::readKey(timeoutMs);
  }
  bool mouseWhileWaiting = false;
};

// One picker run on a fresh platform.
struct PickerRun {
  // These three members must stay in this order: the platform is built on the terminal and the
  // scope on the platform. Destruction runs backwards, so the scope ends before what it refers to.
  WatchingTerminal terminal;
  Platform platform{terminal, {}, ".", "."};
  PlatformScope scope{platform};

  std::optional<Text> pick(const Text& directory, const std::string& keys, const Text& mask = "*.*") {
    terminal.feed(keys);
    return pickFile(directory, mask);
  }
  // Reads what was last presented, not the screen's own cells, so a change that was never
  // presented does not appear here.
  const CellRow& row(int r) const { return terminal.shown()[r]; }
  // The code page 437 bytes shown in a row, from column `from` on.
  std::string bytes(int r, int from, int length) const {
    std::string shown;
    for (int col = from; col < from + length; ++col) shown += static_cast<char>(row(r)[col].ch);
    return shown;
  }
  std::string rowStart(int r, int length) const { return bytes(r, 0, length); }
  // What a cell shows, a code page 437 byte or a character beyond them.
  char32_t glyph(int r, int col) const {
    const Cell& cell = row(r)[col];
    // A unicode value of 0 means the cell holds a plain code page byte in ch, which is converted
    // so that both kinds compare as characters.
    return cell.unicode != 0 ? cell.unicode : cp437::toUnicode(cell.ch);
  }
};

class PickFileTest : public ::testing::Test {
 protected:
  void file(const std::string& name) { writeFile(dir / name, "x"); }
  TempDir dir;
};

TEST_F(PickFileTest, ListsOnlyPlainVisibleFilesSortedWithoutCase) {
  for (const char* name : {"b.txt", "A.TXT", "Zeta", "c", ".hidden", "same", "SAME"}) file(name);
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink(dir / "b.txt", dir / "link.txt");
  std::filesystem::create_directory_symlink(dir / "sub", dir / "dirlink");
  std::filesystem::create_symlink(dir / "nowhere", dir / "broken");
  ::mkfifo((dir / "pipe").c_str(), 0600);

  // "*.*" also takes "c", which has no dot. A link counts by its target, so link.txt is listed
  // while the links to a directory and to nothing are not. SAME and same tie without case, and the
  // capital comes first.
  EXPECT_EQ(listDirectory(dir.path(), "*.*").names,
            (std::vector<Text>{"A.TXT", "b.txt", "c", "link.txt", "SAME", "same", "Zeta"}));
  EXPECT_EQ(listDirectory(dir.path(), "*.txt").names, (std::vector<Text>{"A.TXT", "b.txt", "link.txt"}));

  PickerRun run;
  EXPECT_EQ(run.pick(dir.path(), esc), std::nullopt);
  EXPECT_EQ(run.terminal.rowText(0).find("Directory of " + dir.path() + "  (7 files)"), 0u);
  // The longest name, link.txt, is 8 wide, so columns start 10 apart and all seven names fit in
  // one row of 80.
  EXPECT_EQ(run.rowStart(1, 46), "A.TXT     b.txt     c         link.txt  SAME  ");
}

TEST_F(PickFileTest, KeysMoveTheSelectionAndEnterPicksIt) {
  for (const char* name : {"apple", "Avocado", "banana", "1st", "cherry"}) file(name);
  struct Case {
    std::string keys;
    Text picked;
  };
  // Sorted, the names are 1st, apple, Avocado, banana, cherry, with 1st selected at the start. A
  // letter moves to the next name after the selection that begins with it, in either case, so a
  // second "a" goes on from apple to Avocado.
  const Case cases[] = {
      {enter, "1st"},
      {std::string(right) + right + enter, "Avocado"},
      {std::string(end) + enter, "cherry"},
      {std::string(end) + home + enter, "1st"},
      {std::string(down) + enter, "1st"},  // one row only
      {std::string("\x03") + enter, "1st"},  // Ctrl-C is no key here
      {std::string("a") + enter, "apple"},
      {std::string("aA") + enter, "Avocado"},
      {std::string("aaa") + enter, "apple"},  // round to the start
      {std::string("C") + enter, "cherry"},
      {std::string("1") + enter, "1st"},
      {std::string("q") + enter, "1st"},  // nothing begins with it
  };
  for (const Case& c : cases) {
    // A new run for each case starts again at the first name with no keys left over.
    PickerRun run;
    EXPECT_EQ(run.pick(dir.path(), c.keys), c.picked) << c.keys;
  }
}

TEST_F(PickFileTest, EscCancelsAndGivesTheStatusLineBack) {
  file("only.txt");
  PickerRun run;
  // An unusual character and colour fill the status row, so that a merely blanked row could not
  // pass for a restored one.
  for (int col = 0; col < screenCols; ++col) run.platform.screen.at(24, col) = Cell{'=', 0x1E};
  const auto before = run.platform.screen.cells()[24];

  EXPECT_EQ(run.pick(dir.path(), std::string(right) + esc), std::nullopt);
  EXPECT_EQ(run.platform.screen.cells()[24], before);
  // The restored row must also reach the terminal, not just the screen's cells.
  EXPECT_EQ(run.row(24), before);
  EXPECT_EQ(run.rowStart(1, 8), "only.txt");  // the listing may stay
  EXPECT_TRUE(run.terminal.mouseWhileWaiting);
  EXPECT_FALSE(run.terminal.mouseReporting);
  EXPECT_TRUE(run.terminal.cursorVisible());
}

TEST_F(PickFileTest, StopsPassThroughWithTheStatusLineRestored) {
  file("only.txt");
  PickerRun run;
  const auto before = run.platform.screen.cells()[24];
  // With no keys fed, the first read finds the input at its end and throws out of pickFile.
  EXPECT_THROW(run.pick(dir.path(), ""), ProgramStop);  // the input closed while it waited
  // The terminal still shows the key help and a hidden cursor, because nothing is presented while
  // the exception unwinds. The screen's cells are restored all the same, and mouse reporting is
  // switched off at the terminal itself.
  EXPECT_EQ(run.rowStart(24, 70), " Arrows/PgUp/PgDn/Home/End move  Letter jump  Enter select  Esc cancel");
  EXPECT_FALSE(run.terminal.cursorVisible());
  EXPECT_EQ(run.platform.screen.cells()[24], before);
  EXPECT_FALSE(run.terminal.mouseReporting);
}

TEST_F(PickFileTest, NoMatchFailsAtOnceWithoutDrawingOrReading) {
  file("notes.txt");
  TempDir empty;
  // The first directory has a file that the mask rejects, the second has no file at all.
  for (const auto& [directory, mask] : {std::pair<Text, Text>{dir.path(), "*.doc"}, {empty.path(), "*.*"}}) {
    PickerRun run;
    const CellGrid before = run.platform.screen.cells();
    EXPECT_EQ(run.pick(directory, enter, mask), std::nullopt);
    EXPECT_EQ(run.platform.screen.cells(), before);
    // The Enter that was fed, code 13, must still be waiting, which shows that the picker took no
    // key.
    std::optional<KeyEvent> key = run.platform.keyboard.readEvent(0);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ch, 13);
  }
}

TEST_F(PickFileTest, ADirectoryThatCannotBeEnteredListsTheCurrentOne) {
  file("here.txt");
  TempDir other;
  writeFile(other / "elsewhere.txt", "x");
  std::filesystem::create_directory(other / "closed");
  // Written while the directory is still open. It is closed by the next call and opened again at
  // the end of the test, so that its contents can be deleted.
  writeFile(other / "closed/inside.txt", "x");
  ::chmod((other / "closed").c_str(), 0);
  InDirectory inDir(dir.path());
  // Asked of the system after the change of directory, since a temporary path that goes through a
  // link can be spelled differently there.
  const auto start = std::filesystem::current_path();

  std::vector<Text> directories = {"", "no such directory", dir / "here.txt"};
  if (::geteuid() != 0) directories.push_back(other / "closed");  // root enters anything
  for (const Text& directory : directories) {
    PickerRun run;
    EXPECT_EQ(run.pick(directory, enter), "here.txt") << directory;
    EXPECT_EQ(run.terminal.rowText(0).find("Directory of " + start.string()), 0u) << directory;
  }
  PickerRun run;
  EXPECT_EQ(run.pick(other.path(), enter), "elsewhere.txt");
  // Listing another directory must not leave the process in it.
  EXPECT_EQ(std::filesystem::current_path(), start);
  ::chmod((other / "closed").c_str(), 0700);
}

TEST_F(PickFileTest, ControlBytesInNamesShowAsGlyphsAndTheNameFindsTheFile) {
  const std::string escName = "a\x1b[2Jb";
  file(escName);
  file("b\nline");
  file("c\xff");  // not UTF-8
  PickerRun run;
  std::optional<Text> picked = run.pick(dir.path(), enter);
  ASSERT_TRUE(picked);
  EXPECT_EQ(run.row(1)[1].ch, 0x1B);
  EXPECT_EQ(run.row(1)[9].ch, '\n');  // names 6 wide, columns 8 apart
  // The control bytes sit in the cells as glyph codes, but the row's text must contain neither of
  // them raw.
  EXPECT_EQ(run.terminal.rowText(1).find_first_of("\x1b\n"), std::string::npos);
  struct stat st;
  // The picked name is in the runtime's own form, so hostPath has to turn it back into the bytes
  // on disk before stat can find the file.
  EXPECT_EQ(::stat(host::hostPath(dir.path() + "/" + *picked).c_str(), &st), 0);

  PickerRun last;
  // End selects the last name, the one that is not valid UTF-8, and it has to survive the same way
  // back.
  picked = last.pick(dir.path(), std::string(end) + enter);
  ASSERT_TRUE(picked);
  EXPECT_EQ(::stat(host::hostPath(dir.path() + "/" + *picked).c_str(), &st), 0);
}

TEST_F(PickFileTest, UnicodeNamesAreListedInTheCodePage) {
  if (!utf8Locale()) GTEST_SKIP() << "needs a UTF-8 locale";
  file("\xc3\xa9t\xc3\xa9.txt");  // été.txt
  PickerRun run;
  // Byte 0x82 is é in code page 437, so the nine UTF-8 bytes on disk become seven, one for each
  // cell.
  EXPECT_EQ(run.pick(dir.path(), enter), "\x82t\x82.txt");
  EXPECT_EQ(run.rowStart(1, 7), "\x82t\x82.txt");
}

TEST_F(PickFileTest, ManyFilesScrollInColumns) {
  // Adding 1000 and dropping the first digit pads with zeros: 7 gives 1007, then "007".
  for (int i = 0; i < 500; ++i) file("f" + std::to_string(1000 + i).substr(1));  // f000 .. f499
  PickerRun run;
  // 13 columns of 4 + 2 cells; 23 rows of names below the header.
  EXPECT_EQ(run.pick(dir.path(), std::string(pageDown) + enter), "f299");
  // Page down moves 23 rows of 13 names, from index 0 to 299. That is row 23 counted from 0, one
  // below the view, so the list scrolls by one row and now starts at index 13.
  EXPECT_EQ(run.rowStart(1, 10), "f013  f014");
  EXPECT_EQ(run.rowStart(23, 4), "f299");
  EXPECT_EQ(run.row(23)[0].attr, 0x70);
  EXPECT_EQ(run.row(22)[0].attr, 7);

  PickerRun toEnd;
  EXPECT_EQ(toEnd.pick(dir.path(), std::string(end) + enter), "f499");
  // The last row starts at 38 * 13 = 494, and the first one shown is 39 - 23 = 16, which starts at
  // 208.
  EXPECT_EQ(toEnd.rowStart(23, 22), "f494  f495  f496  f497");
  EXPECT_EQ(toEnd.rowStart(1, 4), "f208");  // 39 rows, the last 23 shown
}

TEST_F(PickFileTest, AVeryLongNameIsShownCut) {
  const std::string longName = "l" + std::string(59, 'x');
  file(longName);
  file("short");
  PickerRun run;
  EXPECT_EQ(run.pick(dir.path(), std::string(right) + enter), "short");
  // The field is held to 24 cells: 23 characters of the name and the mark in column 23. After a
  // gap of two, the next name starts at column 26.
  EXPECT_EQ(run.rowStart(1, 23), longName.substr(0, 23));
  EXPECT_EQ(run.glyph(1, 23), U'\u00BB');  // the cut mark, in the set names are in
  EXPECT_EQ(run.bytes(1, 26, 5), "short");
}

TEST_F(PickFileTest, ListsInsideTheCurrentWindow) {
  file("a.txt");
  file("b.txt");
  PickerRun run;
  run.platform.screen.openWindow(1, 0x1F, 15, "", 5, 10, 10, 40);  // interior rows 6-13, columns 11-48
  const CellGrid before = run.platform.screen.cells();
  EXPECT_EQ(run.pick(dir.path(), std::string(right) + esc), std::nullopt);
  EXPECT_EQ(run.bytes(6, 11, 12), "Directory of");
  EXPECT_EQ(run.bytes(7, 11, 12), "a.txt  b.txt");
  EXPECT_EQ(run.row(7)[11].attr, 0x1F);
  // The names are 5 wide and start 7 apart, so b.txt begins at column 18. Swapping 0x1F gives
  // 0x71: the bright bit of the foreground is dropped.
  EXPECT_EQ(run.row(7)[18].attr, 0x71);  // the window's colours swapped
  for (int row : {5, 14})
    EXPECT_EQ(run.row(row), before[row]) << row;  // the frame stays
  EXPECT_EQ(run.row(7)[10], before[7][10]);
}

TEST_F(PickFileTest, AClickSelectsAndASecondClickPicks) {
  file("a.txt");
  file("b.txt");
  // Mouse reports count from 1 and give the column before the row, so 9;2 is column 8 of row 1,
  // inside b.txt. The final M is the press and m the release.
  const std::string clickOnB = "\x1b[<0;9;2M\x1b[<0;9;2m";  // b.txt at row 1, column 7
  PickerRun run;
  EXPECT_EQ(run.pick(dir.path(), clickOnB + clickOnB), "b.txt");
  PickerRun once;
  // After one click the picker must still be waiting, with b.txt selected for Enter to pick.
  EXPECT_EQ(once.pick(dir.path(), clickOnB + enter), "b.txt");
}

}  // namespace
}  // namespace vorn
