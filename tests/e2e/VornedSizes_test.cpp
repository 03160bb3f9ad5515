// The editor on terminals of other sizes than 80x25: the editing window
// fills the terminal, the bottom row holds the key summary and the
// messages, the dialogs stand centred, and a resize lays everything out
// again with the text and the cursor kept.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

struct Size {
  int rows, cols;
};

// The size most terminals start at, the PC's, two larger ones and a small one.
const Size sizes[] = {{24, 80}, {25, 80}, {40, 120}, {60, 200}, {20, 60}};

std::string named(Size size) { return std::to_string(size.cols) + "x" + std::to_string(size.rows); }

std::string numberedLines(int count, std::size_t width = 0) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    std::string line = "line " + std::to_string(i);
    if (line.size() < width) line.append(width - line.size(), '.');
    text += line + "\n";
  }
  return text;
}

// A mouse press and release on a cell (from 0), as an SGR report.
std::string click(int row, int col) {
  std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  return "\x1b[<0;" + at + "M" + "\x1b[<0;" + at + "m";
}

// The editor on REPORT.TXT holding `text`, in a terminal of `size`.
struct Sized {
  Sized(Size size, const std::string& text, std::string name = "report.txt")
      : size(size), session(options(dir, size, text, name)) {}
  static LaunchOptions options(const TempDir& dir, Size size, const std::string& text, const std::string& name) {
    if (!text.empty()) dir.write("REPORT.TXT", text);
    LaunchOptions o = editorOptions(dir, {.args = {name}});
    o.rows = size.rows;
    o.cols = size.cols;
    return o;
  }
  int bottom() const { return size.rows - 1; }
  std::string title() const { return session.row(1); }
  testing::AssertionResult waitForTitle(std::string_view shown) {
    return waitFor([&] { return title().find(shown) != std::string::npos; });
  }
  // The editing window's frame on the outer rows and columns, and (unless
  // another text stands there) the key summary on the bottom row.
  testing::AssertionResult waitForLayout(bool summary = true) {
    return waitFor([&] {
      return framed(session, 0, 0, size.rows - 1, size.cols) &&
             (!summary || session.row(bottom()).starts_with(" F1 Help"));
    });
  }
  testing::AssertionResult waitForScreen(const std::string& screen) {
    return waitFor([&] { return session.screen() == screen; });
  }
  template <typename Condition>
  testing::AssertionResult waitFor(Condition done) {
    for (int i = 0; i < 500; ++i) {
      session.pump();
      if (done()) return testing::AssertionSuccess();
      std::this_thread::sleep_for(Milliseconds(10));
    }
    return testing::AssertionFailure() << "not as awaited at " << named(size) << "\n" << session.screen();
  }
  void resize(Size to) {
    size = to;
    session.resize(to.rows, to.cols);
  }
  // A framed window of `height` x `width` stands whole above the bottom row
  // at `top`, centred across the terminal.
  testing::AssertionResult centredAt(int top, int height, int width) const {
    int left = (size.cols - width) / 2;
    if (top < 0 || top + height > bottom() || !framed(session, top, left, height, width))
      return testing::AssertionFailure() << height << "x" << width << " not whole at " << top << "," << left
                                         << " on " << named(size) << "\n" << session.screen();
    return testing::AssertionSuccess();
  }
  // The same where the top is found on the window's left column: centred
  // down the terminal as on 80x25, within two rows.
  testing::AssertionResult centred(int height, int width) const {
    int left = (size.cols - width) / 2;
    for (int top = 1; top + height <= bottom(); ++top) {
      if (cellAt(session, top, left) != U'┌') continue;
      int middleOffset = 2 * top + height - bottom();
      if (middleOffset < -4 || middleOffset > 4)
        return testing::AssertionFailure() << "not centred down: top " << top << "\n" << session.screen();
      return centredAt(top, height, width);
    }
    return testing::AssertionFailure() << "no window at column " << left << "\n" << session.screen();
  }
  void quit() {
    ASSERT_TRUE(quitWithoutSaving(session));
    ASSERT_TRUE(session.waitForExit());
  }

  TempDir dir;
  Size size;
  PtySession session;
};

// The messages and questions stand on the bottom row whatever its number.
TEST(EditorSizes, TheWindowFillsTheTerminalAndTheBottomRowSpeaks) {
  for (Size size : sizes) {
    SCOPED_TRACE(named(size));
    Sized e(size, "first\nsecond\x1atail");
    ASSERT_TRUE(e.session.waitForText(" The text ends at a Ctrl-Z"));
    EXPECT_TRUE(e.session.row(e.bottom()).starts_with(" The text ends at a Ctrl-Z")) << e.session.screen();
    EXPECT_TRUE(framed(e.session, 0, 0, size.rows - 1, size.cols)) << e.session.screen();
    EXPECT_TRUE(e.title().starts_with("│ VORN Editor Line 1 ")) << e.title();
    EXPECT_EQ(e.session.cursor(), std::make_pair(2, 1));
    EXPECT_TRUE(e.session.cursorVisible());
    e.session.type(keys::ctrl('R'));
    ASSERT_TRUE(typeWhenShown(e.session, "Replace:", "first" + keys::enter));
    ASSERT_TRUE(typeWhenShown(e.session, "With:", "FIRST" + keys::enter));
    const std::string question = " Replace this one?   Y Yes   N No   A All the rest   Esc Stop";
    ASSERT_TRUE(e.session.waitForRow(e.bottom(), question.substr(0, size.cols)));
    e.session.type("y");
    ASSERT_TRUE(e.session.waitForRow(e.bottom(), " Replaced: 1"));
    e.session.type(keys::ctrl('S'));
    ASSERT_TRUE(e.session.waitForText("Text Cut Short"));
    EXPECT_TRUE(e.centred(8, 60));
    e.session.type("y");
    ASSERT_TRUE(e.session.waitForRow(e.bottom(), " Saved"));
    EXPECT_EQ(e.dir.read("REPORT.TXT"), "FIRST\nsecond");
    e.quit();
  }
}

TEST(EditorSizes, APageIsTheWindowsHeight) {
  for (Size size : sizes) {
    SCOPED_TRACE(named(size));
    Sized e(size, numberedLines(300));
    ASSERT_TRUE(e.waitForLayout());
    int textRows = size.rows - 4;  // the frame's two rows, the title line, the bottom row
    e.session.type(keys::pageDown);
    ASSERT_TRUE(e.waitForTitle("Line " + std::to_string(1 + textRows) + " "));
    EXPECT_EQ(e.session.cursor(), std::make_pair(2, 1));
    EXPECT_TRUE(e.session.row(size.rows - 3).starts_with("│line " + std::to_string(2 * textRows) + " "));
    e.quit();
  }
}

TEST(EditorSizes, TheMouseReachesTheFarCorner) {
  for (Size size : sizes) {
    SCOPED_TRACE(named(size));
    Sized e(size, numberedLines(100, 300));
    ASSERT_TRUE(e.waitForLayout());
    e.session.type(click(size.rows - 3, size.cols - 2));
    ASSERT_TRUE(e.waitForTitle("Line " + std::to_string(size.rows - 4) + " "));
    EXPECT_NE(e.title().find("Col " + std::to_string(size.cols - 2) + " "), std::string::npos) << e.title();
    EXPECT_EQ(e.session.cursor(), std::make_pair(size.rows - 3, size.cols - 2));
    e.quit();
  }
}

TEST(EditorSizes, EachDialogStandsCentredAndWhole) {
  for (Size size : sizes) {
    SCOPED_TRACE(named(size));
    Sized e(size, numberedLines(30));
    ASSERT_TRUE(e.waitForLayout());
    e.session.type(keys::ctrl('F'));
    ASSERT_TRUE(e.session.waitForText("─ Find ─"));
    EXPECT_TRUE(e.centred(4, 60));
    e.session.typeEsc();
    ASSERT_TRUE(waitUntilGone(e.session, "─ Find ─"));
    e.session.type(keys::ctrl('G'));
    ASSERT_TRUE(e.session.waitForText("─ Go to Line ─"));
    EXPECT_TRUE(e.centred(4, 60));
    e.session.typeEsc();
    ASSERT_TRUE(waitUntilGone(e.session, "─ Go to Line ─"));
    // The help grows with the terminal.
    e.session.type(keys::f1);
    ASSERT_TRUE(e.session.waitForText("─ Help ─"));
    EXPECT_TRUE(framed(e.session, 1, 2, size.rows - 3, size.cols - 4)) << e.session.screen();
    e.session.typeEsc();
    ASSERT_TRUE(waitUntilGone(e.session, "─ Help ─"));
    e.session.typeEsc();
    ASSERT_TRUE(e.session.waitForText("WARNING"));
    EXPECT_TRUE(e.centred(8, 50));
    e.session.type("n");
    ASSERT_TRUE(waitUntilGone(e.session, "WARNING"));
    e.session.type(keys::f10);
    ASSERT_TRUE(e.session.waitForText("Save Option"));
    int top = (size.rows - 5) / 2;
    EXPECT_TRUE(e.centredAt(top, 5, 50));
    EXPECT_EQ(e.session.cursor(), std::make_pair(top + 2, (size.cols - 50) / 2 + 13));
    e.session.type(keys::enter);
    ASSERT_TRUE(e.session.waitForExit());
  }
}

// Larger, smaller, only narrower, only taller and back: the same text and
// the cursor on the same character; grown and back, the same picture.
TEST(EditorResize, EditingKeepsTheTextAndTheCursor) {
  Sized e({25, 80}, numberedLines(60));
  ASSERT_TRUE(e.waitForLayout());
  for (int i = 0; i < 30; ++i) e.session.type(keys::down);
  e.session.type(keys::right + keys::right + keys::right + keys::right + "@");
  ASSERT_TRUE(e.waitForTitle("Line 31 "));
  ASSERT_TRUE(e.session.waitForText("line@ 31"));
  const std::string whole = e.session.screen();
  const auto cursor = e.session.cursor();
  auto expectKept = [&e] {
    ASSERT_TRUE(e.waitForLayout());
    EXPECT_NE(e.title().find("Line 31 "), std::string::npos) << e.title();
    EXPECT_NE(e.title().find("Col 6 "), std::string::npos) << e.title();
    auto [row, col] = e.session.cursor();
    EXPECT_EQ(cellAt(e.session, row, col - 1), U'@') << e.session.screen();
    EXPECT_TRUE(e.session.cursorVisible());
  };
  for (Size to : {Size{40, 120}, Size{60, 200}, Size{25, 80}}) {
    SCOPED_TRACE(named(to));
    e.resize(to);
    expectKept();
  }
  EXPECT_TRUE(e.waitForScreen(whole));
  EXPECT_EQ(e.session.cursor(), cursor);
  for (Size to : {Size{20, 60}, Size{24, 80}, Size{24, 60}, Size{40, 60}, Size{10, 40}, Size{40, 120}}) {
    SCOPED_TRACE(named(to));
    e.resize(to);
    expectKept();
  }
  e.session.type("#");
  ASSERT_TRUE(e.session.waitForText("line@# 31"));
  ASSERT_TRUE(saveWith(e.session, keys::enter));
  ASSERT_TRUE(e.session.waitForExit());
  EXPECT_NE(e.dir.read("REPORT.TXT").find("line 30\nline@# 31\n"), std::string::npos);
}

TEST(EditorResize, ADialogIsLaidOutAgainWithWhatWasTyped) {
  Sized e({25, 80}, numberedLines(60));
  ASSERT_TRUE(e.waitForLayout());
  e.session.type(keys::ctrl('F'));
  ASSERT_TRUE(typeWhenShown(e.session, " Find: ", "line 4"));
  ASSERT_TRUE(e.session.waitForText(" Find: line 4"));
  for (Size to : {Size{40, 120}, Size{20, 60}}) {
    SCOPED_TRACE(named(to));
    e.resize(to);
    ASSERT_TRUE(e.waitForLayout());
    ASSERT_TRUE(e.session.waitForText(" Find: line 4"));
    EXPECT_TRUE(e.centred(4, 60));
    int left = (to.cols - 60) / 2;
    auto [row, col] = e.session.cursor();
    EXPECT_EQ(cellsFrom(e.session, row, left + 1, col - left - 1), " Find: line 4");
  }
  e.session.type("2" + keys::enter);
  ASSERT_TRUE(e.waitForTitle("Line 42 "));
  // The Save Option window, after the editor's run: its answer too.
  e.session.type(keys::f10);
  ASSERT_TRUE(typeWhenShown(e.session, "Filename:", "OUT"));
  ASSERT_TRUE(e.session.waitForText("Filename: OUT"));
  e.resize({40, 120});
  ASSERT_TRUE(e.waitForLayout(false));
  ASSERT_TRUE(e.session.waitForText("Filename: OUT"));
  EXPECT_TRUE(e.centredAt((40 - 5) / 2, 5, 50));
  e.session.type(".TXT" + keys::enter);
  ASSERT_TRUE(e.session.waitForExit());
  EXPECT_EQ(e.dir.read("OUT.TXT"), numberedLines(60));  // its LF line ends kept
}

TEST(EditorResize, ThePickerIsLaidOutAgain) {
  const std::string pickerSummary = " Arrows/PgUp/PgDn/Home/End move  Letter jump  Enter select  Esc cancel";
  Sized e({25, 80}, "", "new.txt");
  for (int i = 1; i <= 40; ++i) e.dir.write("FILE" + std::to_string(100 + i) + ".TXT", "file " + std::to_string(i) + "\n");
  ASSERT_TRUE(e.session.waitForRow(9, "         Selection?"));
  e.session.type("3");
  ASSERT_TRUE(e.session.waitForText("Enter directory"));
  e.session.type(keys::enter);
  ASSERT_TRUE(e.session.waitForText("FILE101.TXT"));
  for (Size to : {Size{40, 120}, Size{20, 60}}) {
    SCOPED_TRACE(named(to));
    e.resize(to);
    ASSERT_TRUE(e.session.waitForRow(to.rows - 1, pickerSummary.substr(0, to.cols)));
    EXPECT_TRUE(e.session.waitForText("FILE140.TXT"));
    EXPECT_TRUE(e.session.row(0).starts_with("Directory of ")) << e.session.screen();
  }
  e.session.type(keys::end + keys::enter);
  ASSERT_TRUE(e.session.waitForText("file 40"));
  EXPECT_TRUE(framed(e.session, 0, 0, 19, 60)) << e.session.screen();
  e.quit();
}

// Below 40x10 one line asks for more room, and keys other than Esc, F10 and
// the break wait for it; grown again, the picture is as it was.
TEST(EditorResize, BelowTheSmallestSizeOneLineAsksForMore) {
  Sized e({25, 80}, numberedLines(30));
  ASSERT_TRUE(e.waitForLayout());
  const std::string whole = e.session.screen();
  const std::string lastRow = e.session.row(24);
  // The line alone, on the middle row.
  auto onlyTheLine = [&e] {
    std::string line = std::string("Make the terminal at least 40x10").substr(0, e.size.cols);
    return e.waitForScreen(std::string((e.size.rows - 1) / 2, '\n') + line + "\n");
  };
  for (Size to : {Size{8, 80}, Size{25, 39}, Size{5, 20}}) {
    SCOPED_TRACE(named(to));
    e.resize(to);
    ASSERT_TRUE(onlyTheLine());
    EXPECT_FALSE(e.session.cursorVisible());
    e.session.type("typed");
  }
  // Once the picture for another size below the smallest shows, the keys
  // typed before it have been read.
  e.resize({9, 40});
  ASSERT_TRUE(onlyTheLine());
  e.resize({25, 80});
  ASSERT_TRUE(e.session.waitForRow(24, lastRow));
  EXPECT_TRUE(e.waitForScreen(whole));
  e.resize({8, 30});
  ASSERT_TRUE(onlyTheLine());
  e.session.typeEsc();
  e.session.type(keys::ctrl('C'));
  ASSERT_TRUE(e.session.waitForExit());
  EXPECT_EQ(e.dir.read("REPORT.TXT"), numberedLines(30));
}

}  // namespace
}  // namespace vorn::test::e2e
