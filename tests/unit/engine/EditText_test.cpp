// Whole runs of the editor engine over the in-memory terminal: keys go in as
// the bytes a terminal sends, the picture comes back as the 25x80 grid.
#include "runtime/engine/EditText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>

#include "runtime/core/ProgramStop.h"
#include "runtime/engine/StatusLine.h"
#include "runtime/services/Platform.h"
#include "runtime/terminal/MemoryTerminal.h"
#include "tests/support/Keys.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Before any test asks: an ASCII text takes the set of the locale, here the PC set.
const bool byteLocale = (::setenv("LC_ALL", "C", 1), true);

using test::keys::backspace;
using test::keys::ctrl;
using test::keys::del;
using test::keys::down;
using test::keys::end;
using test::keys::esc;
using test::keys::f1;
using test::keys::f10;
using test::keys::f4;
using test::keys::f5;
using test::keys::f6;
using test::keys::f7;
using test::keys::f8;
using test::keys::pageDown;
using test::keys::right;

// Hands out the keys in chunks, the next one when the last is used up, so
// that a bare Esc can stand inside a run; then, if asked, a signal or the
// end of memory.
class ChunkedTerminal : public MemoryTerminal {
 public:
  std::optional<KeyEvent> readKey(int timeoutMs) override {
    while (true) {
      std::optional<KeyEvent> e = MemoryTerminal::readKey(timeoutMs);
      if (!e || e->kind != KeyEvent::Kind::inputClosed) return e;
      if (!chunks.empty()) {
        feed(chunks.front());
        chunks.pop_front();
      } else if (signalAtEnd != 0) {
        feedSignal(std::exchange(signalAtEnd, 0));
      } else if (std::exchange(outOfMemoryAtEnd, false)) {
        throw std::bad_alloc();
      } else {
        return e;
      }
    }
  }
  std::deque<std::string> chunks;
  int signalAtEnd = 0;
  bool outOfMemoryAtEnd = false;
};

class EditTextRun : public ::testing::Test {
 protected:
  EditTextRun() {
    fs::create_directories(dir_ / "start");
    fs::create_directories(dir_ / "bin");
    platform_.emplace(terminal, std::vector<std::string>{}, (dir_ / "start").string(), (dir_ / "bin").string());
    scope_.emplace(*platform_);
    Screen& screen = platform_->screen;
    for (int c = 0; c < 6; ++c) screen.at(24, c) = Cell{static_cast<std::uint8_t>("before"[c]), 7};
    screen.openWindow(5, 7, 15, "", 0, 0, 24, 80);
  }
  ~EditTextRun() override {
    scope_.reset();
    platform_.reset();
  }

  void writeHelp(const fs::path& where, const std::string& text) { std::ofstream(where / "vorned.hlp") << text; }

  EditResult run(std::initializer_list<std::string> keys, const Text& text = "") {
    terminal.chunks.assign(keys.begin(), keys.end());
    return editText(text, "VORN Editor", " REPORT.TXT", "", 0, "vorned.hlp");
  }

  // A run whose keys run out: the picture as it stood when the input closed.
  void runUntilInputEnds(std::initializer_list<std::string> keys, const Text& text = "",
                         const Text& message = "") {
    terminal.chunks.assign(keys.begin(), keys.end());
    EXPECT_THROW(editText(text, "VORN Editor", "X", message, 0, "vorned.hlp"), ProgramStop);
  }

  // A row of the picture as code page 437 bytes.
  std::string shownRow(int row) const {
    std::string bytes;
    for (const Cell& cell : terminal.shown()[row]) bytes += static_cast<char>(cell.ch);
    return bytes;
  }

  Text statusRow() const {
    Text row;
    for (int c = 0; c < screenCols; ++c) row += static_cast<char>(platform_->screen.cells()[24][c].ch);
    return row;
  }

  ChunkedTerminal terminal;
  test::TempDir scratch_;
  fs::path dir_ = scratch_.path();
  std::optional<Platform> platform_;
  std::optional<PlatformScope> scope_;
};

TEST_F(EditTextRun, F10EndsWithTheTextAndTheStatusLineComesBack) {
  EditResult result = run({"ab" + end + "c" + ctrl('C') + down + "d" + f10}, "xy\n12");
  EXPECT_EQ(result.endCode, EndCode::save);
  EXPECT_EQ(result.text, "abxyc\n12d");  // Ctrl-C was a key, not the end
  std::string title = " VORN Editor Line 2     Col 4   Indent Insert    PC-437 CRLF *  REPORT.TXT";
  EXPECT_EQ(shownRow(1).substr(1, title.size() + 1), title + " ");
  EXPECT_EQ(shownRow(24).substr(0, keySummary().size()), keySummary());
  EXPECT_EQ(statusRow().substr(0, 8), "before  ");
  EXPECT_FALSE(terminal.mouseReporting);
}

TEST_F(EditTextRun, SelectionAndBlockKeysAsTerminalsSendThem) {
  const std::string shiftCtrlRight = "\x1b[1;6C", ctrlLeft = "\x1b[1;5D", ctrlSpace{'\0'};
  const std::string consoleEnd = "\x1b[4~", consoleHome = "\x1b[1~";
  const std::string shiftTab = "\x1b[Z", ctrlDel = "\x1b[3;5~", shiftLeft = "\x1b[1;2D";
  EditResult result = run({shiftCtrlRight + ctrl('X') + consoleEnd + ctrl('V') +  // "two three one "
                               ctrlSpace + ctrlLeft + del +                          // mark: "two three "
                               f4 + consoleHome + "\t" + "\t" + shiftTab +          // "\ttwo three "
                               consoleHome + ctrlDel + right + ctrlDel +             // "tthree "
                               consoleEnd + shiftLeft + shiftLeft + ctrl('C') + ctrl('V') + ctrl('V') + f10},
                          "one two three ");
  EXPECT_EQ(result.text, "tthree e ");
}

TEST_F(EditTextRun, StandInsForTheCtrlKeysTheLinuxConsoleSendsPlain) {
  EditResult result = run({f6 + f7 + ctrl('E') + f5 + f8 + f8 + "X" + ctrl('O') + f10}, "\tone two\nthree");
  EXPECT_EQ(result.text, "one Xtwo\n");
}

// Runs on one EditState go on where the last left off, the cursor at the
// offset given, when each is given the text the last handed back; a run on
// another text starts afresh.
TEST_F(EditTextRun, AKeptStateGoesOnFromTheRunBefore) {
  EditState state;
  auto again = [&](const std::string& keys, HandedText text) {
    terminal.chunks.assign({keys});
    return editText(state, std::move(text), "VORN Editor", "X", "", 0, "", EditHooks{});
  };
  // A typed word, "b " on the clipboard, a replace term, the mark on.
  KeptEditResult first = again(f6 + "d" + f5 + f8 + f4 + f8 + ctrl('C') + ctrl('R') + "b\rB\r" + esc + f4 + esc,
                               HandedText("a b c"));
  EXPECT_EQ(first.text.text(), "a b cd");
  // The mark selects from where it stood up to the new place at the start.
  KeptEditResult second = again(ctrl('X') + f10, std::move(first.text));
  EXPECT_EQ(second.text.text(), " cd");
  // The history goes back through both runs.
  KeptEditResult third = again(ctrl('Z') + ctrl('Z') + f10, std::move(second.text));
  EXPECT_EQ(third.text.text(), "a b c");
  // The clipboard holds what was cut; the find and replace terms are offered.
  KeptEditResult fourth = again(f6 + ctrl('V') + ctrl('R') + "\r" + "\r" + "a" + f10, std::move(third.text));
  EXPECT_EQ(fourth.text.text(), "a B ca B");
  // Another text: no history to undo.
  KeptEditResult other = again(ctrl('Z') + f10, HandedText("other"));
  EXPECT_EQ(other.text.text(), "other");
  EXPECT_NE(shownRow(24).find("Nothing to undo"), std::string::npos);
}

// Two states whose runs leave texts equal in bytes (the same size, the same
// hash): the text one state handed back is another text to the other state,
// and so is a new text of the same bytes; neither goes on with a history.
TEST_F(EditTextRun, ATextEqualToTheOneHandedBackStartsAfresh) {
  auto runOn = [&](EditState& state, const std::string& keys, HandedText text) {
    terminal.chunks.assign({keys});
    return editText(state, std::move(text), "VORN Editor", "X", "", 0, "", EditHooks{});
  };
  EditState one;
  EditState two;
  KeptEditResult fromOne = runOn(one, end + "c" + f10, HandedText("ab"));
  KeptEditResult fromTwo = runOn(two, end + "cd" + backspace + f10, HandedText("ab"));
  ASSERT_EQ(fromOne.text.text(), fromTwo.text.text());
  EXPECT_EQ(runOn(one, ctrl('Z') + f10, std::move(fromTwo.text)).text.text(), "abc");
  EXPECT_EQ(runOn(two, ctrl('Z') + f10, HandedText(fromOne.text.text())).text.text(), "abc");
}

TEST_F(EditTextRun, EscEndsAtOnceWithTheTextAsItStands) {
  terminal.feedSignal(SIGINT);  // Ctrl-C's signal: the run goes on
  EditResult result = run({"new " + esc}, "old");
  EXPECT_EQ(result.endCode, EndCode::quit);
  EXPECT_EQ(result.text, "new old");
}

TEST_F(EditTextRun, MessageStandsUntilTheFirstKey) {
  runUntilInputEnds({}, "text", " Read 1 line");
  EXPECT_EQ(shownRow(24).substr(0, 13), " Read 1 line ");
  runUntilInputEnds({"x"}, "text", " Read 1 line");
  EXPECT_EQ(shownRow(24).substr(0, keySummary().size()), keySummary());
}

TEST_F(EditTextRun, TitleLineCutsALongFileNameOnTheLeft) {
  terminal.feed(f10);
  std::string name(100, 'n');
  name += "END.TXT";
  editText("", "VORN Editor", name, "", 0, "");
  std::string title = shownRow(1);
  EXPECT_EQ(title.substr(1, 12), " VORN Editor");
  EXPECT_EQ(title.substr(72, 8), "END.TXT\xb3");  // up to the frame
}

TEST_F(EditTextRun, LongLineScrollsSideways) {
  std::string line;
  for (int i = 0; i < 30; ++i) line += "word" + std::to_string(i % 10) + " ";
  EditResult result = run({end + "!" + f10}, line + "\nnext");
  EXPECT_EQ(result.text, line + "!\nnext");
  EXPECT_NE(terminal.rowText(1).find("Col 182"), std::string::npos);
  std::string shown = terminal.rowText(2);
  EXPECT_NE(shown.find("word9 !"), std::string::npos);
  EXPECT_EQ(shown.find("word0 word1"), std::string::npos);  // the start scrolled out
}

TEST_F(EditTextRun, EveryByteIsShownAsItsGlyphAndReturnedUnchanged) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != '\t') all += static_cast<char>(b);
  EditResult result = run({f10}, all);
  EXPECT_EQ(result.text, all);
  EXPECT_EQ(shownRow(2).substr(1, 12), std::string("\0\1\2\3\4\5\6\7\b\x0b\x0c\r", 12));
}

TEST_F(EditTextRun, GlyphsOfControlBytesTypedAreTextNotCommands) {
  // ☺ and ♀ are bytes 1 and 12, the same as Ctrl-A and Ctrl-L; ⌂ is 127.
  EditResult result = run({"x\xe2\x98\xba\xe2\x99\x80\xe2\x8c\x82" + f10});
  EXPECT_EQ(result.text, "x\x01\x0c\x7f");
}

TEST_F(EditTextRun, UnmappableCharacterIsRefusedWithAMessage) {
  runUntilInputEnds({"a\xe2\x82\xac"});  // the euro sign: not in code page 437
  EXPECT_NE(shownRow(24).find("Character not in the code page"), std::string::npos);
  EXPECT_EQ(shownRow(2).substr(1, 2), "a ");
}

// The find prompt of a PC text refuses € with the text's message; in a
// UTF-8 text it takes any character, and Backspace takes e and its accent
// as one.
TEST_F(EditTextRun, APromptTakesWhatTheTextTakes) {
  runUntilInputEnds({ctrl('F') + "a\xe2\x82\xac"}, "plain");
  EXPECT_NE(shownRow(24).find("Character not in the code page"), std::string::npos) << shownRow(24);
  EXPECT_EQ(shownRow(10).substr(11, 9), " Find: a ");
  runUntilInputEnds({ctrl('F') + "\xe2\x82\xac" "e\xcc\x81" + backspace}, "K\xc3\xb6ln");
  EXPECT_EQ(terminal.shown()[10][18].unicode, U'\u20AC');
  EXPECT_EQ(shownRow(10).substr(19, 2), "  ");
  EXPECT_EQ(shownRow(24).substr(0, keySummary().size()), keySummary());
}

TEST_F(EditTextRun, PasteGoesInLiterallyAndCannotEndTheRun) {
  EditResult result = run({"\x1b[200~one\r\n\x1b" "two\x1b[21~\x03\r\x1b[201~" + f10}, "    ");
  EXPECT_EQ(result.endCode, EndCode::save);
  EXPECT_EQ(result.text, "one\ntwo[21~\n    ");
}

TEST_F(EditTextRun, MouseClickPlacesTheCursorAndTheWheelScrolls) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line" + std::to_string(i) + "\n";
  // Row 5, column 3 of the screen (1-based in the report): the third line, after its "l".
  EditResult result = run({"\x1b[<0;3;5M\x1b[<0;3;5mX\x1b[<65;1;1M\x1b[<65;1;1M" + f10}, text);
  EXPECT_EQ(result.text.substr(0, 24), "line1\nline2\nlXine3\nline4");
  EXPECT_EQ(shownRow(2).substr(1, 6), "line7 ");
}

// A drag report below the text rows scrolls a line and the selection
// follows to the last row; above them, back up.
TEST_F(EditTextRun, DragBeyondTheTextRowsScrollsWithTheSelection) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line" + std::to_string(i) + "\n";
  std::string below = "\x1b[<32;2;25M";
  EditResult down = run({"\x1b[<0;2;3M" + below + below + below + "\x1b[<0;2;25m" + ctrl('X') + f10}, text);
  // Three lines scrolled: line 4 at the top, line 24 on the last row.
  EXPECT_EQ(down.text.substr(0, 7), "line24\n");
  EXPECT_EQ(shownRow(2).substr(1, 7), "line24 ");
  std::string above = "\x1b[<32;2;1M";
  EditResult up = run({"\x1b[<0;2;5M" + pageDown + "\x1b[<0;2;5M" + above + "\x1b[<0;2;1m" + ctrl('X') + f10}, text);
  EXPECT_EQ(up.text.substr(0, 42), "line1\nline2\nline3\nline4\nline5\nline6\nline7\n");
  // Held still at the end of the input, it scrolls to the text's end and waits.
  runUntilInputEnds({"\x1b[<0;2;3M" + below}, text);
  EXPECT_EQ(shownRow(22).substr(1, 7), "       ");  // the empty last line
  EXPECT_EQ(shownRow(21).substr(1, 7), "line60 ");
}

TEST_F(EditTextRun, FindAndReplaceThroughTheirPrompts) {
  EditResult result = run({ctrl('F') + "CAT\t\r" + "X" +               // Tab: match case
                               ctrl('R') + "cat\rdog\r" + "n" + "y" + "n" +  // from the cursor, round
                               ctrl('Z') + ctrl('U') + end +
                               ctrl('R') + "t\rT\r" + "a" + f10},           // all the rest
                              "cat CAT cat cat");
  EXPECT_EQ(result.text, "caT X caT dog");
}

TEST_F(EditTextRun, ReplaceAllGoesRoundFromTheCursorAsOneStep) {
  const std::string ctrlRight = "\x1b[1;5C";
  EditResult all = run({ctrlRight + ctrlRight + ctrl('R') + "a\rX\r" + "a" + f10}, "a b a b");
  EXPECT_EQ(all.text, "X b X b");
  EditResult undone = run({ctrlRight + ctrlRight + ctrl('R') + "a\rX\r" + "a" + ctrl('Z') + f10}, "a b a b");
  EXPECT_EQ(undone.text, "a b a b");
}

TEST_F(EditTextRun, GoToLineAndUndoEverything) {
  std::string text = "1\n2\n3\n4\n5\n";
  EditResult result = run({ctrl('G') + "4\r" + "four " + ctrl('Y') + ctrl('Z') + ctrl('Z') + ctrl('Z') + f10}, text);
  EXPECT_EQ(result.text, text);
  EXPECT_NE(shownRow(1).find("Line 4     Col 1 "), std::string::npos);
}

TEST_F(EditTextRun, HelpOpensOverTheEditorAndEscRestoresThePicture) {
  writeHelp(dir_ / "start", "HELP TITLE\n\tF1 this help\n" + std::string(60, '\n') + "LAST LINE\n");
  EditResult plain = run({"x" + f10}, "text");
  CellGrid before = platform_->screen.cells();
  EditResult helped = run({"x" + f1 + pageDown + esc, f10}, "text");
  EXPECT_EQ(helped.text, plain.text);
  EXPECT_EQ(platform_->screen.cells(), before);

  runUntilInputEnds({f1}, "text");
  EXPECT_NE(terminal.screenText().find("HELP TITLE"), std::string::npos);
  EXPECT_NE(terminal.screenText().find("        F1 this help"), std::string::npos);
  EXPECT_NE(shownRow(24).find("Esc"), std::string::npos);
  runUntilInputEnds({f1 + end}, "text");  // the last page
  EXPECT_NE(terminal.screenText().find("LAST LINE"), std::string::npos);
  EXPECT_EQ(terminal.screenText().find("HELP TITLE"), std::string::npos);
}

TEST_F(EditTextRun, HelpIsFoundBesideTheProgramAndItsAbsenceDoesNothing) {
  run({"x" + f10}, "text");
  CellGrid without = terminal.shown();
  run({"x" + f1 + f10}, "text");
  EXPECT_EQ(terminal.shown(), without);

  // The first place that has one: the directory current at start, beside
  // the program, the installation's share/vorned. Each written in turn
  // from the last, it is the one shown.
  const std::pair<fs::path, std::string> places[] = {{dir_ / "share" / "vorned", "INSTALLED HELP"},
                                                      {dir_ / "bin", "HELP BESIDE THE PROGRAM"},
                                                      {dir_ / "start", "HELP OF THE START DIRECTORY"}};
  fs::create_directories(dir_ / "share" / "vorned");
  for (const auto& [where, help] : places) {
    writeHelp(where, help + "\n");
    runUntilInputEnds({f1 + end});
    EXPECT_NE(terminal.screenText().find(help), std::string::npos) << help;
  }
}

TEST_F(EditTextRun, ShippedHelpFileFitsTheHelpWindow) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/vorned.hlp", std::ios::binary);
  ASSERT_TRUE(in);
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_LE(line.size(), 72u) << line;
    EXPECT_EQ(line.find_first_of("\t\r"), std::string::npos) << line;
  }
}

// A run given a text's start shows it at once and reads the rest before the
// first key: the set is chosen again for the whole text, the picture drawn
// again in it, and the rest's message shown.
TEST_F(EditTextRun, TheRestOfTheTextIsReadBeforeTheFirstKey) {
  const std::string cafe = "caf\xC3\xA9";
  struct Case {
    std::string start;
    std::string rest;
    std::string setAtFirst;
    std::string setAtEnd;
    int row;
    std::string shown;  // on `row` at the end
  } cases[] = {
      {"ascii\n", "more " + cafe + "\n", "PC-437", "UTF-8", 3, "more caf\u00e9"},
      {cafe + "\n", "\xFF\n", "UTF-8", "PC-437", 2, "caf\u251c\u2310"},  // no UTF-8 text holds 0xFF
  };
  for (const Case& c : cases) {
    EditState state;
    std::string titleAtFirst;
    EditHooks hooks;
    hooks.readRest = [&](Text& text) -> std::optional<RestOfText> {
      titleAtFirst = terminal.rowText(1);
      text += c.rest;
      return RestOfText{" The rest is read", LineEnds::crlf};
    };
    terminal.chunks.clear();
    EXPECT_THROW(editText(state, HandedText(c.start), "VORN Editor", "X", "", 0, "", hooks), ProgramStop);
    EXPECT_NE(titleAtFirst.find(c.setAtFirst), std::string::npos) << c.start << ": " << titleAtFirst;
    EXPECT_NE(terminal.rowText(1).find(c.setAtEnd), std::string::npos) << c.start << ": " << terminal.rowText(1);
    EXPECT_NE(terminal.rowText(c.row).find(c.shown), std::string::npos) << c.start << ": " << terminal.rowText(c.row);
    EXPECT_EQ(shownRow(24).substr(0, 18), " The rest is read ");
  }
}

// The keys work on the whole text: a line the start cut short is as long as
// the file has it.
TEST_F(EditTextRun, KeysAfterTheRestWorkOnTheWholeText) {
  EditState state;
  EditHooks hooks;
  hooks.readRest = [](Text& text) -> std::optional<RestOfText> {
    text += "defgh\nnext";
    return RestOfText{};
  };
  terminal.chunks.assign({end + "!" + f10});
  KeptEditResult result = editText(state, HandedText("abc"), "VORN Editor", "X", "", 0, "", hooks);
  EXPECT_EQ(result.text.text(), "abcdefgh!\nnext");
  EXPECT_NE(terminal.rowText(1).find("Col 10 "), std::string::npos) << terminal.rowText(1);
}

// A rest that cannot be read ends the run at once: no key is read, the status
// line comes back.
TEST_F(EditTextRun, ARestThatCannotBeReadEndsTheRun) {
  EditState state;
  EditHooks hooks;
  hooks.readRest = [](Text&) { return std::optional<RestOfText>(); };
  terminal.chunks.assign({"typed" + f10});
  KeptEditResult result = editText(state, HandedText("start"), "VORN Editor", "X", "", 0, "", hooks);
  EXPECT_EQ(result.endCode, EndCode::unread);
  EXPECT_FALSE(result.changed);
  EXPECT_EQ(statusRow().substr(0, 8), "before  ");
  EXPECT_EQ(terminal.chunks.size(), 1u);  // the keys are still there
}

TEST_F(EditTextRun, StopFromOutsideOrOutOfMemoryHandsTheTextToTheHook) {
  std::optional<Text> seen;
  bool seenChanged = false;
  InterruptHook hook = [&](TextParts text, LineEnds, bool changed) {
    seen = Text(text.first) + Text(text.second);
    seenChanged = changed;
  };
  EXPECT_THROW(editText("same", "VORN Editor", "X", "", 0, "vorned.hlp", hook), ProgramStop);
  EXPECT_EQ(seen, Text("same"));
  EXPECT_FALSE(seenChanged);

  // How a run on "text" stopped.
  auto stopOfRun = [&]() -> std::optional<ProgramStop> {
    try {
      editText("text", "T", "F", "", 0, "", hook);
    } catch (const ProgramStop& stop) {
      return stop;
    }
    return std::nullopt;
  };

  terminal.chunks = {"more "};
  terminal.signalAtEnd = SIGTERM;
  std::optional<ProgramStop> stop = stopOfRun();
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->reason, ProgramStop::Reason::signal);
  EXPECT_EQ(seen, Text("more text"));
  EXPECT_TRUE(seenChanged);

  terminal.chunks = {"less "};
  terminal.outOfMemoryAtEnd = true;
  stop = stopOfRun();
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->reason, ProgramStop::Reason::runtimeError);
  EXPECT_EQ(stop->number, outOfMemory);
  EXPECT_EQ(seen, Text("less text"));
  EXPECT_TRUE(seenChanged);
}

// The line ends a text brings from its file, or for a file without them the
// default: VORN_LINE_ENDS, else LF in UTF-8 and CR LF in the PC set. The run
// hands them back with the text.
TEST_F(EditTextRun, ATextTakesTheLineEndsOfItsFileOrTheDefault) {
  const std::string cafe = "caf\xC3\xA9\n";
  struct Case {
    std::string text;
    std::optional<LineEnds> file;
    const char* setting;  // VORN_LINE_ENDS
    LineEnds lineEnds;
    const char* shown;
  } cases[] = {
      {"a\n", LineEnds::lf, nullptr, LineEnds::lf, "PC-437 LF "},
      {cafe, LineEnds::crlf, nullptr, LineEnds::crlf, "UTF-8 CRLF "},
      {"", std::nullopt, nullptr, LineEnds::crlf, "PC-437 CRLF "},
      {cafe, std::nullopt, nullptr, LineEnds::lf, "UTF-8 LF "},
      {"", std::nullopt, "lf", LineEnds::lf, "PC-437 LF "},
      {cafe, std::nullopt, "CRLF", LineEnds::crlf, "UTF-8 CRLF "},
      {cafe, LineEnds::lf, "crlf", LineEnds::lf, "UTF-8 LF "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + (c.setting ? c.setting : ""));
    test::ScopedEnv setting("VORN_LINE_ENDS", c.setting);
    EditState state;
    terminal.chunks.assign({f10});
    KeptEditResult result = editText(state, HandedText(c.text, c.file), "VORN Editor", "X", "", 0, "", EditHooks{});
    EXPECT_EQ(result.lineEnds, c.lineEnds);
    EXPECT_FALSE(result.changed);
    EXPECT_NE(shownRow(1).find(c.shown), std::string::npos) << shownRow(1);
  }
}

// Shift-F2 and Ctrl-K switch the form with a message; the text then differs
// from the file until it is switched back, undo leaves the form alone, and
// Ctrl-S saves in the form shown. The next run goes on with it.
TEST_F(EditTextRun, TheKeySwitchesTheLineEndsAndTheTextDiffersUntilSwitchedBack) {
  const std::string shiftF2 = "\x1b[1;2Q";
  EditState state;
  std::vector<LineEnds> saved;
  EditHooks hooks;
  hooks.save = [&](TextParts, LineEnds lineEnds) {
    saved.push_back(lineEnds);
    return true;
  };
  auto runWith = [&](const std::string& keys, HandedText text) {
    terminal.chunks.assign({keys});
    return editText(state, std::move(text), "VORN Editor", "X", "", 0, "", hooks);
  };
  KeptEditResult once = runWith(shiftF2 + f10, HandedText("a\n", LineEnds::crlf));
  EXPECT_EQ(once.lineEnds, LineEnds::lf);
  EXPECT_TRUE(once.changed);
  EXPECT_NE(shownRow(24).find(" Line ends: LF "), std::string::npos) << shownRow(24);
  EXPECT_NE(shownRow(1).find("PC-437 LF   * "), std::string::npos) << shownRow(1);
  KeptEditResult twice = runWith("x" + ctrl('K') + ctrl('Z') + f10, std::move(once.text));
  EXPECT_EQ(twice.text.text(), "a\n");
  EXPECT_EQ(twice.lineEnds, LineEnds::crlf);
  EXPECT_FALSE(twice.changed);
  EXPECT_NE(shownRow(1).find("PC-437 CRLF   "), std::string::npos) << shownRow(1);
  KeptEditResult afterSave = runWith(ctrl('K') + ctrl('S') + f10, std::move(twice.text));
  EXPECT_EQ(saved, std::vector<LineEnds>{LineEnds::lf});
  EXPECT_FALSE(afterSave.changed);
}

// A text's start brings the line ends it has so far; the rest those of the
// whole file, which are then the ones on disk.
TEST_F(EditTextRun, TheLineEndsOfTheWholeFileComeWithTheRest) {
  EditState state;
  EditHooks hooks;
  hooks.readRest = [](Text& text) -> std::optional<RestOfText> {
    text += "\nrest\n";
    return RestOfText{"", LineEnds::lf};
  };
  terminal.chunks.assign({f10});
  KeptEditResult result = editText(state, HandedText("start"), "VORN Editor", "X", "", 0, "", hooks);
  EXPECT_EQ(result.lineEnds, LineEnds::lf);
  EXPECT_FALSE(result.changed);
}

TEST_F(EditTextRun, AStopHandsTheHookTheLineEndsInUse) {
  std::optional<LineEnds> seen;
  InterruptHook hook = [&](TextParts, LineEnds lineEnds, bool) { seen = lineEnds; };
  terminal.chunks = {ctrl('K')};
  terminal.signalAtEnd = SIGTERM;
  EXPECT_THROW(editText("text\n", "T", "F", "", 0, "", hook), ProgramStop);
  EXPECT_EQ(seen, LineEnds::lf);
}

}  // namespace
}  // namespace vorn
