// A day's editing in the editor program: what survives going back to the
// text, saving without leaving, the title line, scrolling, the mouse,
// pastes, find, go to line, the redraw key and what the terminal is asked.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/VornedSupport.h"
#include "tests/e2e/harness/Wrappers.h"

namespace vorn::test::e2e {
namespace {

using namespace std::string_literals;

const std::string shiftRight = "\x1b[1;2C";
const std::string ctrlDown = "\x1b[1;5B";
const std::string shiftF3 = "\x1b[1;2R";
const std::string wheelDown = "\x1b[<65;10;5M";

std::string times(int count, const std::string& key) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

std::string numberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + (i < count ? "\n" : "");
  return text;
}

// The line number a title line shows.
int lineIn(const std::string& title) {
  std::size_t at = title.find("Line ");
  return at == std::string::npos ? 0 : std::atoi(title.c_str() + at + 5);
}

struct Launch {
  std::string term = "xterm-256color";
  std::string program = "vorned-nowait";
  std::string name = "REPORT.TXT";
  std::vector<std::string> wrapper = {};
};

// The editor on REPORT.TXT holding `text`, started as `vorned report.txt`.
struct Editing {
  explicit Editing(const std::string& text, const Launch& launch = {})
      : session(options(dir, text, launch)) {
    EXPECT_TRUE(session.waitForText("VORN Editor"));
  }
  static LaunchOptions options(const TempDir& dir, const std::string& text, const Launch& launch) {
    dir.write(launch.name, text);
    LaunchOptions o =
        editorOptions(dir, {.args = {launch.name}, .program = launch.program, .wrapper = launch.wrapper});
    o.term = launch.term;
    return o;
  }
  std::string title() const { return session.row(1); }
  bool marked() const { return title().find('*') != std::string::npos; }
  // Types `keys`, then waits until the title shows `shown`.
  testing::AssertionResult typeUntilTitle(std::string_view keys, std::string_view shown) {
    session.type(keys);
    return waitForTitle(shown);
  }
  testing::AssertionResult waitForTitle(std::string_view shown) {
    return waitForTitle([&](const std::string& title) { return title.find(shown) != std::string::npos; });
  }
  testing::AssertionResult waitForTitle(const std::function<bool(const std::string&)>& holds) {
    for (int i = 0; i < 500; ++i) {
      session.pump();
      if (holds(title())) return testing::AssertionSuccess();
      std::this_thread::sleep_for(Milliseconds(10));
    }
    return testing::AssertionFailure() << "title: " << title() << "\n" << session.screen();
  }
  // Esc, then Q: the editor ends without saving.
  void quit() {
    ASSERT_TRUE(quitWithoutSaving(session));
    ASSERT_TRUE(session.waitForExit());
  }
  // Esc, then a key other than Q at the warning: back in the editor.
  void resume() {
    session.typeEsc();
    ASSERT_TRUE(typeWhenShown(session, "WARNING", "n"));
    ASSERT_TRUE(waitUntilGone(session, "WARNING"));
  }

  TempDir dir;
  PtySession session;
};

TEST(EditorResume, KeepsUndoClipboardModesAndTheLastSearch) {
  Editing e("first\nsecond\n");
  e.session.type(times(5, shiftRight) + keys::ctrl('C') + keys::end + "!");
  ASSERT_TRUE(e.session.waitForText("first!"));
  ASSERT_TRUE(e.typeUntilTitle(keys::ctrl('F'), "Line 1 "));
  ASSERT_TRUE(typeWhenShown(e.session, "Find:", "sec" + keys::enter));
  ASSERT_TRUE(e.waitForTitle("Line 2 "));
  ASSERT_TRUE(e.typeUntilTitle(keys::insert, "Overwrite"));
  e.session.type(keys::ctrl('T'));
  ASSERT_TRUE(waitUntilGone(e.session, "Indent"));

  e.resume();
  // At the start of the text, the modes as they were.
  EXPECT_TRUE(e.waitForTitle("Line 1 "));
  EXPECT_NE(e.title().find("Overwrite"), std::string::npos);
  EXPECT_EQ(e.title().find("Indent"), std::string::npos);
  // The history: the "!" is undone.
  e.session.type(keys::ctrl('Z'));
  ASSERT_TRUE(waitUntilGone(e.session, "first!"));
  EXPECT_EQ(e.session.screen().find("Nothing to undo"), std::string::npos);
  // The clipboard.
  ASSERT_TRUE(e.typeUntilTitle(keys::insert, "Insert"));
  e.session.type(keys::ctrl('V'));
  ASSERT_TRUE(e.session.waitForText("firstfirst"));
  // The last search is offered, and Enter takes it.
  e.session.type(keys::ctrl('F'));
  ASSERT_TRUE(e.session.waitForText("Find: sec"));
  e.session.type(keys::enter);
  ASSERT_TRUE(e.waitForTitle("Line 2 "));
  ASSERT_TRUE(saveWith(e.session, keys::enter));
  ASSERT_TRUE(e.session.waitForExit());
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "firstfirst\nsecond\n");
}

TEST(EditorResume, AfterASaveErrorTheHistoryIsKept) {
  Editing e("first\n");
  e.session.type("x");
  ASSERT_TRUE(e.session.waitForText("xfirst"));
  ASSERT_TRUE(saveWith(e.session, "nodir\\x.txt"s + keys::enter));
  ASSERT_TRUE(typeWhenShown(e.session, "Press any key", "k"));
  ASSERT_TRUE(waitUntilGone(e.session, "Save Error"));
  e.session.type(keys::ctrl('Z'));
  ASSERT_TRUE(waitUntilGone(e.session, "xfirst"));
  e.quit();
}

// An Alt key, and an arrow whose bytes a slow link split after its Esc:
// neither brings the warning up and takes it down again with the same key
// (which would also send the cursor to the start of the text).
TEST(EditorResume, AltKeysAndLateKeyRestsAnswerNoWarning) {
  Editing e("first\nsecond\n");
  ASSERT_TRUE(e.typeUntilTitle(keys::down, "Line 2 "));
  e.session.type("\x1b" "f");
  e.session.type("x");
  ASSERT_TRUE(e.session.waitForText("xsecond"));
  EXPECT_EQ(e.session.output().find("WARNING"), std::string::npos) << "a warning came and went";

  e.session.type("\x1b");
  ASSERT_TRUE(e.session.waitForText("WARNING"));
  e.session.type("[B");  // the rest of Down, after the Esc wait
  e.session.type("n");   // the warning's answer; text, had the rest taken the warning down
  ASSERT_TRUE(waitUntilGone(e.session, "WARNING"));
  e.session.type("y");
  ASSERT_TRUE(e.session.waitForText("yfirst"));
  EXPECT_TRUE(e.session.row(2).starts_with("│yfirst ")) << e.session.screen();
  EXPECT_EQ(e.session.screen().find("[B"), std::string::npos);
  e.quit();
}

TEST(EditorCtrlS, SavesUnderTheSaveNameAndEditingGoesOn) {
  Editing e("first\nsecond\n");
  EXPECT_FALSE(e.marked());
  e.session.type("new ");
  ASSERT_TRUE(e.session.waitForText("new first"));
  EXPECT_TRUE(e.marked());
  e.session.type(keys::ctrl('S'));
  ASSERT_TRUE(e.session.waitForText("Saved"));
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "new first\nsecond\n");
  EXPECT_FALSE(e.marked());
  // Changed again, then back to what was saved by undoing.
  e.session.type("more ");
  ASSERT_TRUE(e.session.waitForText("new more first"));
  EXPECT_TRUE(e.marked());
  e.session.type(keys::ctrl('Z'));
  ASSERT_TRUE(waitUntilGone(e.session, "new more"));
  EXPECT_FALSE(e.marked());
  e.session.type("last ");
  ASSERT_TRUE(e.session.waitForText("new last first"));
  // Quitting keeps what Ctrl-S saved.
  e.quit();
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "new first\nsecond\n");
}

TEST(EditorCtrlS, AFailedSaveIsReportedAndTheTextStays) {
  // The text grows past the file size limit.
  const Wrapper limit = limited({"--fsize=24", "--"});
  if (!limit.missing.empty()) GTEST_SKIP() << limit.missing;
  Editing e("first\n", {.wrapper = limit.words});
  e.session.type("a longer line than the limit allows ");
  ASSERT_TRUE(e.session.waitForText("allows first"));
  e.session.type(keys::ctrl('S'));
  ASSERT_TRUE(e.session.waitForText("Save Error"));
  ASSERT_TRUE(typeWhenShown(e.session, "Press any key", "k"));
  ASSERT_TRUE(waitUntilGone(e.session, "Save Error"));
  EXPECT_TRUE(e.marked());
  EXPECT_TRUE(e.session.waitForText("allows first"));
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "first\n");
  e.quit();
}

// Ctrl-S asks as F10 does before it replaces a file another program changed;
// what Ctrl-S itself wrote is no such change for the saves after it.
TEST(EditorCtrlS, AFileChangedBehindTheEditorIsReplacedOnlyOnY) {
  Editing e("first\n");
  e.session.type("new ");
  ASSERT_TRUE(e.session.waitForText("new first"));
  e.dir.write("REPORT.TXT", "their text\r\n");
  e.session.type(keys::ctrl('S'));
  ASSERT_TRUE(typeWhenShown(e.session, "Replace it? (Y/N)", "n"));
  ASSERT_TRUE(waitUntilGone(e.session, "Replace it?"));
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "their text\r\n");
  EXPECT_TRUE(e.marked());
  e.session.type(keys::ctrl('S'));
  ASSERT_TRUE(typeWhenShown(e.session, "Replace it? (Y/N)", "y"));
  ASSERT_TRUE(e.session.waitForText("Saved"));
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "new first\n");
  EXPECT_FALSE(e.marked());
  // Saved again by Ctrl-S, then by F10: no question either time.
  e.session.type("more ");
  ASSERT_TRUE(e.session.waitForText("new more first"));
  ASSERT_TRUE(e.marked());
  e.session.type(keys::ctrl('S'));
  ASSERT_TRUE(waitUntilGone(e.session, "* "));
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "new more first\n");
  e.session.type("last ");
  ASSERT_TRUE(saveWith(e.session, keys::enter));
  ASSERT_TRUE(e.session.waitForExit()) << e.session.screen();
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "new more last first\n");
}

// After Ctrl-S a hang-up has nothing to keep; after a change since, it keeps it.
TEST(EditorCtrlS, TheEmergencyCopyIsMeasuredFromWhatWasSaved) {
  for (bool changedSince : {false, true}) {
    Editing e("first\n");
    e.session.type("new ");
    ASSERT_TRUE(e.session.waitForText("new first"));
    e.session.type(keys::ctrl('S'));
    ASSERT_TRUE(e.session.waitForText("Saved"));
    if (changedSince) {
      e.session.type("more ");
      ASSERT_TRUE(e.session.waitForText("new more first"));
    }
    e.session.kill(SIGHUP);
    ASSERT_TRUE(e.session.waitForExit());
    EXPECT_EQ(e.dir.exists("REPORT.TXT.save"), changedSince);
    if (changedSince) {
      EXPECT_EQ(e.dir.read("REPORT.TXT.save"), "new more first\n");
    }
  }
}

TEST(EditorTitle, FieldsStayPutAndALongNameShowsWhereItWasCut) {
  Editing e(numberedLines(120), {.name = "A_VERY_LONG_NAME_FOR_A_REPORT_FILE.TXT"});
  std::string before = e.title();
  ASSERT_TRUE(e.typeUntilTitle(keys::ctrl('G'), "Line 1 "));
  ASSERT_TRUE(typeWhenShown(e.session, "Line number:", "115"s + keys::enter));
  ASSERT_TRUE(e.typeUntilTitle(keys::end, "Col 9 "));
  std::string after = e.title();
  for (const char* field : {"Col", "Insert", "..."}) EXPECT_EQ(after.find(field), before.find(field)) << field;
  EXPECT_NE(after.find("..."), std::string::npos) << after;
  EXPECT_TRUE(after.ends_with("_FILE.TXT│")) << after;
  e.quit();
}

TEST(EditorScroll, AShortTextDoesNotScrollAway) {
  struct Case {
    const char* what;
    std::string keys;
  };
  const Case cases[] = {{"PgDn", keys::pageDown}, {"three wheel turns", times(3, wheelDown)},
                        {"Ctrl-Down ten times", times(10, ctrlDown)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editing e("1\n2\n3\n4\n5\n6\n7");
    e.session.type(c.keys + "@");
    ASSERT_TRUE(e.session.waitForText("@"));
    EXPECT_NE(e.session.row(2).find('1'), std::string::npos) << e.session.screen();
    EXPECT_NE(e.session.row(8).find('7'), std::string::npos) << e.session.screen();
    EXPECT_EQ(e.title().find("Line 8"), std::string::npos);
    e.quit();
  }
}

TEST(EditorScroll, PgDnStopsWithTheLastLineOnTheLastRow) {
  Editing e(numberedLines(30));
  e.session.type(keys::pageDown + keys::pageDown + keys::pageDown);
  ASSERT_TRUE(e.waitForTitle("Line 30 "));
  EXPECT_TRUE(e.session.waitForRow(22, "│line 30" + std::string(71, ' ') + "│"));
  e.quit();
}

// Press on the first text row, drag below the window: the view scrolls and
// the selection grows past the rows that were in view.
TEST(EditorMouse, DragBeyondTheBottomScrollsAndTheSelectionFollows) {
  Editing e(numberedLines(100));
  e.session.type("\x1b[<0;2;3M");
  e.session.type(times(5, "\x1b[<32;2;25M"));
  // Held there, the drag goes on scrolling: past the 21 rows first in view.
  ASSERT_TRUE(e.waitForTitle([](const std::string& title) { return lineIn(title) > 26; }));
  e.session.type("\x1b[<0;2;25m");
  e.session.type(keys::ctrl('X'));
  e.session.type("\x1b[1;5H");  // Ctrl-Home
  ASSERT_TRUE(e.waitForTitle("Line 1 "));
  std::string first = e.session.row(2);
  ASSERT_EQ(first.rfind("│line ", 0), 0u) << first;
  EXPECT_GT(std::stoi(first.substr(std::string("│line ").size())), 26);
  e.quit();
}

TEST(EditorPaste, APasteWithoutItsEndEndsByItselfAsOneStep) {
  Editing e("first\n");
  e.session.type("\x1b[200~abc");
  ASSERT_TRUE(e.session.waitForText("abcfirst", Milliseconds(3000)));
  e.session.type(keys::left + "X");
  ASSERT_TRUE(e.session.waitForText("abXcfirst"));
  e.session.type(keys::ctrl('Z'));
  ASSERT_TRUE(e.session.waitForText("abcfirst"));
  e.session.type(keys::ctrl('Z'));
  ASSERT_TRUE(waitUntilGone(e.session, "abc"));
  e.quit();
}

TEST(EditorFind, BackwardsOnlyOneMatchAndNotFound) {
  Editing e("one two one two one\nzebra\n");
  e.session.type(keys::ctrl('F'));
  ASSERT_TRUE(typeWhenShown(e.session, "Find:", "two" + keys::enter));
  ASSERT_TRUE(e.waitForTitle("Col 8 "));
  // Backwards from the first match goes round to the last.
  ASSERT_TRUE(e.typeUntilTitle(shiftF3, "Col 16 "));
  EXPECT_TRUE(e.session.waitForText("Search went on from the end of the text"));
  // Ctrl-P is the same where Shift-F3 does not arrive.
  ASSERT_TRUE(e.typeUntilTitle(keys::ctrl('P'), "Col 8 "));
  // Typing replaces the term offered.
  e.session.type(keys::ctrl('F'));
  ASSERT_TRUE(e.session.waitForText("Find: two"));
  e.session.type("zebra" + keys::enter);
  ASSERT_TRUE(e.waitForTitle("Line 2 "));
  e.session.type(keys::f3);
  EXPECT_TRUE(e.session.waitForText("The only match in the text"));
  e.session.type(keys::ctrl('F'));
  ASSERT_TRUE(typeWhenShown(e.session, "Find: zebra", "xyz" + keys::enter));
  EXPECT_TRUE(e.session.waitForText("Not found: xyz"));
  EXPECT_NE(e.title().find("Line 2 "), std::string::npos);
  EXPECT_NE(e.title().find("Col 6 "), std::string::npos);
  e.quit();
}

TEST(EditorGoToLine, DigitsOnlyANearestLineAndOnePlaceForTheTarget) {
  Editing e(numberedLines(100));
  e.session.type(keys::ctrl('G'));
  ASSERT_TRUE(typeWhenShown(e.session, "Line number:", "-"));
  EXPECT_TRUE(e.session.waitForText("Only the digits 0 to 9"));
  e.session.type("12" + keys::enter);
  ASSERT_TRUE(e.waitForTitle("Line 12 "));
  // Near or far, the target stands a third of the way down.
  EXPECT_NE(e.session.row(9).find("line 12"), std::string::npos) << e.session.screen();
  e.session.type(keys::ctrl('G'));
  ASSERT_TRUE(typeWhenShown(e.session, "Line number:", "80" + keys::enter));
  ASSERT_TRUE(e.waitForTitle("Line 80 "));
  EXPECT_NE(e.session.row(9).find("line 80"), std::string::npos) << e.session.screen();
  e.session.type(keys::ctrl('G'));
  ASSERT_TRUE(typeWhenShown(e.session, "Line number:", "500" + keys::enter));
  ASSERT_TRUE(e.waitForTitle("Line 100 "));
  EXPECT_TRUE(e.session.waitForText("No line 500 in the text: went to line 100"));
  e.quit();
}

TEST(EditorRedraw, CtrlLSendsTheWholePictureAgain) {
  Editing e("first\n");
  auto clears = [&] {
    e.session.pump();
    std::size_t count = 0;
    for (std::size_t at = 0; (at = e.session.output().find("\x1b[2J", at)) != std::string::npos; ++at) ++count;
    return count;
  };
  std::size_t before = clears();
  e.session.type(keys::ctrl('L'));
  for (int i = 0; i < 300 && clears() == before; ++i) std::this_thread::sleep_for(Milliseconds(10));
  EXPECT_EQ(clears(), before + 1);
  EXPECT_TRUE(e.session.waitForText("VORN Editor"));
  EXPECT_TRUE(e.session.waitForText("first"));
  e.quit();
}

TEST(EditorReplace, TheHeaderKeepsItsSpacingBetweenItsSteps) {
  Editing e("a b a\n");
  e.session.type(keys::ctrl('R'));
  ASSERT_TRUE(e.session.waitForText("Replace:"));
  std::string header = e.session.row(9);
  e.session.type("a" + keys::enter);
  ASSERT_TRUE(e.session.waitForText("With:"));
  EXPECT_EQ(e.session.row(9), header);
  e.session.typeEsc();
  ASSERT_TRUE(waitUntilGone(e.session, "With:"));
  e.quit();
}

// Only terminals known to answer are asked; the others get neither the
// queries nor mouse reporting.
TEST(EditorTerminal, AConsoleOrAnOldTerminalIsAskedNothing) {
  struct Case {
    std::string term;
    bool asked;
  };
  for (const Case& c : {Case{"linux", false}, Case{"vt100", false}, Case{"xterm-256color", true}}) {
    SCOPED_TRACE(c.term);
    Editing e("first\n", {.term = c.term, .program = "vorned"});
    e.session.type("x");
    ASSERT_TRUE(e.session.waitForText("xfirst"));
    e.quit();
    const std::string& out = e.session.output();
    for (const char* query : {"\x1b[?2026$p", "\x1b[c", "\x1b[?1000h", "\x1b[?1006h"})
      EXPECT_EQ(out.find(query) != std::string::npos, c.asked) << c.term << " " << query + 1;
  }
}

// A slow link splits the terminal's answer to a question asked at start:
// none of it reaches the text, and the keys typed around it do.
TEST(EditorTerminal, AnAnswerSplitByASlowLinkIsNoKeys) {
  Editing e("first\n", {.program = "vorned"});
  e.session.type("x\x1b[?2026;2");
  std::this_thread::sleep_for(Milliseconds(150));  // the link's delay: longer than the bare-Esc wait
  e.session.type("$yy");
  ASSERT_TRUE(e.session.waitForText("xyfirst"));
  EXPECT_EQ(e.session.screen().find("WARNING"), std::string::npos);
  ASSERT_TRUE(saveWith(e.session, keys::enter));
  ASSERT_TRUE(e.session.waitForExit());
  std::string saved = e.dir.read("REPORT.TXT");
  EXPECT_TRUE(saved.starts_with("xyfirst")) << saved;
  EXPECT_EQ(saved.find('$'), std::string::npos) << saved;
}

// On a terminal smaller than 80x25 the editor works in the space it has:
// the cursor stands on its own cell, visible.
TEST(EditorTerminal, ASmallTerminalShowsTheCursorWhereItIs) {
  struct Case {
    int rows, cols;
    std::string keys;
    std::string shown;
    std::pair<int, int> cursor;
  };
  const Case cases[] = {{20, 80, keys::down + keys::end, "line 2@", {3, 8}},
                        {25, 60, keys::down + keys::end, "line 2@", {3, 8}},
                        {10, 40, times(10, keys::down), "@line 11", {7, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    TempDir dir;
    dir.write("REPORT.TXT", numberedLines(30));
    LaunchOptions o = editorOptions(dir, {.args = {"report.txt"}});
    o.rows = c.rows;
    o.cols = c.cols;
    PtySession s(o);
    ASSERT_TRUE(s.waitForText("VORN Editor"));
    s.type(c.keys + "@");
    ASSERT_TRUE(s.waitForText(c.shown));
    EXPECT_EQ(s.cursor(), c.cursor);
    EXPECT_TRUE(s.cursorVisible());
    ASSERT_TRUE(s.typeEsc());
    ASSERT_TRUE(typeWhenShown(s, "WARNING", "q"));
    ASSERT_TRUE(s.waitForExit());
  }
}

// A resize while the editor waits for a key repaints the screen: one line
// while the terminal is too small, the whole screen once it is large enough.
TEST(EditorTerminal, AResizeRepaintsTheScreen) {
  Editing e(numberedLines(30));
  ASSERT_TRUE(e.session.waitForText("line 21"));
  const std::string whole = e.session.screen();
  const std::string lastRow = e.session.row(24);
  e.session.resize(8, 80);
  ASSERT_TRUE(e.session.waitForText("Make the terminal at least 40x10"));
  e.session.resize(25, 80);
  ASSERT_TRUE(e.session.waitForRow(24, lastRow));
  ASSERT_TRUE(waitUntilGone(e.session, "Make the terminal"));
  EXPECT_EQ(e.session.screen(), whole);
  e.quit();
}

}  // namespace
}  // namespace vorn::test::e2e
