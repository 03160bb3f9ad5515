/*
 * Runs editing commands on small in-memory texts and compares the text, cursor, column, selection,
 * clipboard and character set that come out. A command acts where the one before it left the
 * cursor, so the order of calls within a test is part of what is checked. Positions are byte
 * offsets from the start of the text, a line feed counting as one byte, while columns are display
 * columns. The undo tests run the history back and forth and compare whole texts. A model built
 * without a character set starts in the PC one, where each byte is a character; in UTF-8 one step
 * of the cursor may pass several bytes.
 */
#include "runtime/engine/TextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/engine/EditorView.h"

namespace vorn {
namespace {

// Sends the text as single key presses. A line feed goes through newLine(), so auto-indent applies
// to it as it does to Enter, which pasteText() would not do. Bytes go in one by one, so characters
// of several bytes need tryTypeCharacter() instead.
void type(TextModel& e, std::string_view text) {
  for (char c : text) {
    if (c == '\n')
      e.newLine();
    else
      e.typeByte(static_cast<std::uint8_t>(c));
  }
}

// Gives an empty text when nothing is selected, so tests that expect no selection ask selection()
// itself.
Text selected(const TextModel& e) {
  auto s = e.selection();
  return s ? e.buffer().slice(s->start.value, s->length()) : Text();
}

// The text has 5 bytes and its second line starts at 3, after the line feed at 2. Moves that would
// leave the text keep the cursor where it is.
TEST(TextModelMovement, StopsAtTheEdgesOfTheText) {
  TextModel e("ab\ncd");
  e.moveLeft(false);
  e.moveUp(false);
  EXPECT_EQ(e.cursor(), TextOffset(0));
  e.moveTextEnd(false);
  e.moveRight(false);
  e.moveDown(false);
  EXPECT_EQ(e.cursor(), TextOffset(5));
  e.moveLineStart(false);
  EXPECT_EQ(e.cursor(), TextOffset(3));
  e.moveLeft(false);  // over the line feed to the end of the line above
  EXPECT_EQ(e.cursor(), TextOffset(2));
  EXPECT_EQ(e.line(), LineNumber(0));
}

// The column aimed at is kept apart from the column the cursor really has. Starting from column 5,
// the cursor is held at the end of the short line, then stands at column 0 on the tab, yet still
// reaches offset 22, which is 17, the start of the last line, plus 5.
TEST(TextModelMovement, UpAndDownKeepTheColumnAcrossShortLinesAndTabs) {
  TextModel e("abcdefghij\nab\n\tx\nabcdefghij");
  e.moveTo(TextOffset(5), false);
  e.moveDown(false);
  EXPECT_EQ(e.cursor(), TextOffset(13));  // end of "ab"
  e.moveDown(false);
  EXPECT_EQ(e.cursor(), TextOffset(14));  // on the tab that covers column 5
  EXPECT_EQ(e.column(), DisplayColumn(0));
  e.moveDown(false);
  EXPECT_EQ(e.cursor(), TextOffset(22));  // the column remembered from the start
}

// Digits and underscores belong to a word, so "two_2" is passed in one move from 4 to 11, both
// blanks after it included. Going left stops at the start of a word: from 17 to 11, then to 4.
TEST(TextModelMovement, Words) {
  TextModel e("one two_2  three\nfour");
  e.moveWordRight(false);
  EXPECT_EQ(e.cursor(), TextOffset(4));
  e.moveWordRight(false);
  EXPECT_EQ(e.cursor(), TextOffset(11));
  e.moveWordRight(false);
  EXPECT_EQ(e.cursor(), TextOffset(17));  // over the line end to the next word
  e.moveWordLeft(false);
  e.moveWordLeft(false);
  EXPECT_EQ(e.cursor(), TextOffset(4));
}

// Overwriting never eats the line feed. "123" replaces "abc" and brings the cursor to the line
// end, where "4" is inserted and pushes the line feed along.
TEST(TextModelTyping, InsertAndOverwrite) {
  TextModel e("abc\ndef");
  type(e, "XY");
  EXPECT_EQ(e.text(), "XYabc\ndef");
  e.insertMode = false;
  type(e, "123");  // overwrites up to the line end, then inserts
  type(e, "4");
  EXPECT_EQ(e.text(), "XY1234\ndef");
  EXPECT_EQ(e.column(), DisplayColumn(6));
}

// The indent here is four bytes, blank, tab, blank, blank, and is copied byte for byte, not turned
// into a width.
TEST(TextModelTyping, EnterCopiesTheIndentOfTheLineWhenAutoIndentIsOn) {
  TextModel e(" \t  code");
  e.moveLineEnd(false);
  e.newLine();
  type(e, "x");
  EXPECT_EQ(e.text(), " \t  code\n \t  x");
  // With the cursor after the first blank, only that blank is copied. It lands before the tab that
  // moves down, so the new line again reads blank, tab, blank, blank, "code".
  e.moveTo(TextOffset(1), false);  // inside the indent: only the part before the cursor
  e.newLine();
  EXPECT_EQ(e.text(), " \n \t  code\n \t  x");
  e.autoIndent = false;
  e.moveTextEnd(false);
  e.newLine();
  EXPECT_EQ(e.text(), " \n \t  code\n \t  x\n");
}

// The first Backspace is pressed at offset 0 and must do nothing. The one at offset 3 removes the
// line feed at 2 and leaves the cursor at the join.
TEST(TextModelTyping, BackspaceAndDelJoinLines) {
  TextModel e("ab\ncd");
  e.backspace();
  EXPECT_EQ(e.text(), "ab\ncd");
  e.moveTo(TextOffset(3), false);
  e.backspace();
  EXPECT_EQ(e.text(), "abcd");
  EXPECT_EQ(e.cursor(), TextOffset(2));
  e.moveLineEnd(false);
  e.deleteForward();  // at the end: nothing
  e.moveTo(TextOffset(1), false);
  e.deleteForward();
  EXPECT_EQ(e.text(), "acd");
}

// A line in the middle goes together with its line feed. The last line has none of its own, and
// the one before it stays, so an empty last line remains.
TEST(TextModelTyping, DeleteLineAndWords) {
  TextModel e("one\ntwo words here\nlast");
  e.moveDown(false);
  e.deleteLine();
  EXPECT_EQ(e.text(), "one\nlast");
  e.moveTextEnd(false);
  e.deleteLine();  // the last line keeps its place, emptied
  EXPECT_EQ(e.text(), "one\n");

  // Deleting to the right takes the word and the blanks after it: "beta" and two blanks, six bytes
  // from offset 6. At the line end it takes the line feed alone and leaves "next" whole.
  TextModel w("alpha beta  gamma\nnext");
  w.moveTo(TextOffset(6), false);
  w.deleteWordRight();
  EXPECT_EQ(w.text(), "alpha gamma\nnext");
  w.moveLineEnd(false);
  w.deleteWordLeft();
  EXPECT_EQ(w.text(), "alpha \nnext");
  w.deleteWordRight();  // at the line end: joins
  EXPECT_EQ(w.text(), "alpha next");
  w.moveTo(TextOffset(6), false);
  w.deleteWordLeft();
  EXPECT_EQ(w.text(), "next");
}

// The selection runs from where the first shifted move began, so both shifted moves add to it:
// "h", then the rest up to offset 6.
TEST(TextModelBlocks, ShiftSelectsAndPlainMovementDropsTheSelection) {
  TextModel e("hello world");
  e.moveRight(true);
  e.moveWordRight(true);
  EXPECT_EQ(selected(e), "hello ");
  e.moveRight(false);
  EXPECT_FALSE(e.selection());
}

// While the mark is set, moves without shift extend the selection too. Copying uses the mark up,
// so the move to the text end afterwards selects nothing and the paste replaces nothing.
TEST(TextModelBlocks, MarkExtendsWithPlainMovementUntilUsed) {
  TextModel e("hello world");
  e.toggleMark();
  e.moveWordRight(false);
  e.moveRight(false);
  EXPECT_EQ(selected(e), "hello w");
  e.copy();
  EXPECT_FALSE(e.markActive());
  e.moveTextEnd(false);
  EXPECT_FALSE(e.selection());
  e.paste();
  EXPECT_EQ(e.text(), "hello worldhello w");
  e.toggleMark();
  e.toggleMark();  // off again: nothing selected
  EXPECT_FALSE(e.selection());
}

// After the second paste the cursor is at the line end, so the shifted move to the line start
// selects the whole line and the typed byte replaces all of it.
TEST(TextModelBlocks, CutPasteAndTypingReplaceTheSelection) {
  TextModel e("abc def");
  e.moveWordRight(true);
  e.cut();
  EXPECT_EQ(e.text(), "def");
  EXPECT_EQ(e.clipboard(), "abc ");
  e.moveLineEnd(false);
  e.paste();
  EXPECT_EQ(e.text(), "defabc ");
  e.moveLineStart(true);
  e.typeByte('Z');
  EXPECT_EQ(e.text(), "Z");
  e.selectAll();
  e.deleteForward();
  EXPECT_EQ(e.text(), "");
}

// Indenting skips the empty line, so no line is left holding only a tab.
TEST(TextModelBlocks, TabAndShiftTabIndentSelectedLines) {
  TextModel e("a\n\n  b\nc\n");
  e.moveDown(true);
  e.moveDown(true);
  e.moveDown(true);  // selection ends at the start of "c": that line is left out
  e.tab();
  EXPECT_EQ(e.text(), "\ta\n\n\t  b\nc\n");
  e.tab();
  // Two presses take back the two tabs. The third removes both blanks before "b" at once and
  // leaves "a", which has no indent, as it is.
  e.backTab();
  e.backTab();
  e.backTab();
  EXPECT_EQ(e.text(), "a\n\nb\nc\n");
  ASSERT_TRUE(e.selection());  // the lines stay selected for the next press
  EXPECT_EQ(selected(e), "a\n\nb\n");
  e.moveTextEnd(false);
  e.moveUp(false);
  e.tab();  // no selection: a tab byte
  EXPECT_EQ(e.text(), "a\n\nb\n\tc\n");
}

// A match leaves the cursor beyond its start, so searching again from the cursor goes on to the
// next one: 4, then 8, then nothing. The first search respects case and so passes over "Cat" at 0.
TEST(TextModelSearch, FindWithAndWithoutCaseSelectsTheMatch) {
  TextModel e("Cat cat CAT");
  ASSERT_TRUE(e.findFrom("cat", e.cursor(), e.textEnd(), true));
  EXPECT_EQ(e.selection()->start, TextOffset(4));
  ASSERT_TRUE(e.findFrom("cat", e.cursor(), e.textEnd(), false));
  EXPECT_EQ(e.selection()->start, TextOffset(8));
  EXPECT_FALSE(e.findFrom("cat", e.cursor(), e.textEnd(), false));
  EXPECT_FALSE(e.findFrom("dog", TextOffset(), e.textEnd(), false));
}

TEST(TextModelSearch, ReplaceOneAndAllAreUndoneAsOneStepEach) {
  TextModel e("a-a-a-a");
  ASSERT_TRUE(e.findFrom("a", TextOffset(), e.textEnd(), true));
  e.replaceSelection("bb");
  EXPECT_EQ(e.text(), "bb-a-a-a");
  // The limit is handed over by reference and moves with the text: three replacements, each two
  // bytes longer, take it from 8 to 14, the new end.
  TextOffset limit = e.textEnd();
  EXPECT_EQ(e.replaceAll("A", "ccc", false, e.cursor(), limit), 3u);
  EXPECT_EQ(e.text(), "bb-ccc-ccc-ccc");
  EXPECT_EQ(limit, e.textEnd());
  e.undo();
  EXPECT_EQ(e.text(), "bb-a-a-a");
  e.undo();
  EXPECT_EQ(e.text(), "a-a-a-a");
  // The matches at 0 and 2 end at 1 and 3 and count; the one at 4 ends at 5, past the limit.
  TextOffset stop(3);  // only matches ending by offset 3
  EXPECT_EQ(e.replaceAll("a", "x", true, TextOffset(), stop), 2u);
  EXPECT_EQ(e.text(), "x-x-a-a");
}

// A blank closes the step of the word before it, so undoing "hello world" first takes away only
// "world". The two backspaces join into one step, but not with the paste before them.
TEST(TextModelUndo, TypedWordsAreStepsAndPastesAreOne) {
  TextModel e("");
  type(e, "hello world");
  e.pasteText("pasted\r\ntext");
  e.backspace();
  e.backspace();
  EXPECT_EQ(e.text(), "hello worldpasted\nte");
  e.undo();  // both backspaces
  EXPECT_EQ(e.text(), "hello worldpasted\ntext");
  e.undo();  // the paste
  EXPECT_EQ(e.text(), "hello world");
  e.undo();
  EXPECT_EQ(e.text(), "hello ");
  e.redo();
  EXPECT_EQ(e.text(), "hello world");
  e.moveLeft(false);  // a movement ends the word's step
  type(e, "d");
  e.undo();
  EXPECT_EQ(e.text(), "hello world");
}

// Del and Backspace at the same place join only their own kind: the other
// key starts a step of its own.
TEST(TextModelUndo, DelAndBackspaceAtOnePlaceAreStepsOfTheirOwn) {
  // The cursor stands between "b" and "c", and both orders end in "ad". One undo must bring back
  // only the later deletion; had the two joined, it would give "abcd".
  for (bool delFirst : {true, false}) {
    TextModel e("abcd");
    e.moveRight(false);
    e.moveRight(false);
    if (delFirst) {
      e.deleteForward();  // c
      e.backspace();      // b
    } else {
      e.backspace();      // b
      e.deleteForward();  // c
    }
    EXPECT_EQ(e.text(), "ad");
    e.undo();
    EXPECT_EQ(e.text(), delFirst ? "abd" : "acd");
  }
}

TEST(TextModelUndo, UndoingEverythingGivesBackTheTextAsLoaded) {
  // Holds all 256 byte values, so the null byte, control bytes and bytes from 0x80 up must also
  // survive every edit and its undoing.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  all += "\r\n\t end";
  TextModel e(all, TextOffset(40));
  type(e, "abc def\n");
  e.insertMode = false;
  type(e, "over");
  e.moveTextStart(false);
  e.moveDown(true);
  e.cut();
  e.moveTextEnd(false);
  e.paste();
  e.deleteLine();
  e.selectAll();
  e.tab();
  TextOffset limit = e.textEnd();
  e.replaceAll("\t", "", true, TextOffset(), limit);
  Text edited = e.text();
  // Makes sure the commands changed something, or the two comparisons below would prove nothing.
  EXPECT_NE(edited, all);
  // undo() returns false once no step is left, which ends the loop.
  while (e.undo()) {
  }
  EXPECT_EQ(e.text(), all);
  while (e.redo()) {
  }
  EXPECT_EQ(e.text(), edited);
}

// The answer depends on the bytes alone, not on the commands given, so a change that is taken back
// by hand counts as none.
TEST(TextModelUndo, DiffersFromDiskMeansByteForByte) {
  struct Case {
    const char* what;
    void (*edit)(TextModel&);
    bool changed;
  };
  // The edits start at offset 0, on the "o" of "one", which is why overwriting with "o" changes
  // nothing. The case with one byte more in front and one fewer at the end keeps the length at 13,
  // so comparing sizes is not enough.
  const Case cases[] = {
      {"nothing done", [](TextModel&) {}, false},
      {"a letter typed", [](TextModel& e) { e.typeByte('x'); }, true},
      {"typed and rubbed out", [](TextModel& e) { e.typeByte('x'); e.backspace(); }, false},
      {"typed and undone", [](TextModel& e) { e.typeByte('x'); e.undo(); }, false},
      {"undone and redone", [](TextModel& e) { e.deleteLine(); e.undo(); e.redo(); }, true},
      {"a byte overwritten by itself", [](TextModel& e) { e.insertMode = false; e.typeByte('o'); }, false},
      {"a byte overwritten", [](TextModel& e) { e.insertMode = false; e.typeByte('O'); }, true},
      {"one byte more at the front, one fewer at the end",
       [](TextModel& e) { e.typeByte('o'); e.moveTextEnd(false); e.backspace(); }, true},
      {"the same bytes cut and pasted back",
       [](TextModel& e) { e.moveDown(true); e.cut(); e.paste(); }, false},
      {"saved after a change", [](TextModel& e) { e.typeByte('x'); e.markSaved(); }, false},
      {"saved, then typed and rubbed out",
       [](TextModel& e) { e.typeByte('x'); e.markSaved(); e.typeByte('y'); e.backspace(); }, false},
      {"saved, then undone past the save", [](TextModel& e) { e.typeByte('x'); e.markSaved(); e.undo(); }, true},
  };
  for (const Case& c : cases) {
    TextModel e("one\ntwo\nthree");
    c.edit(e);
    EXPECT_EQ(e.differsFromDisk(), c.changed) << c.what;
  }
}

// Any mix of commands, undone completely, gives the loaded text back, and
// redone completely, the edited one.
// "Changed" is measured from the text on disk: loaded, or saved last; undo
// and redo back to it make it unchanged again, an edit after undoing past
// it leaves no way back.
TEST(TextModelUndo, ChangedIsMeasuredFromTheTextOnDisk) {
  // "a " is a single step, the blank included, so one undo is enough to get back to the loaded
  // text.
  TextModel e("text");
  EXPECT_FALSE(e.changed());
  type(e, "a ");
  EXPECT_TRUE(e.changed());
  e.undo();
  EXPECT_FALSE(e.changed());
  e.redo();
  EXPECT_TRUE(e.changed());
  e.markSaved();
  EXPECT_FALSE(e.changed());
  type(e, "b");  // a new step, not the one saved grown
  EXPECT_TRUE(e.changed());
  e.undo();
  EXPECT_FALSE(e.changed());
  // Goes past the save: the text is "text" again, but the one on disk is now "a text".
  e.undo();
  EXPECT_TRUE(e.changed());
  // A new edit drops the steps that could be redone, among them the one leading to the saved text,
  // so neither undo nor redo can reach it again.
  type(e, "c");  // the saved text is gone from the history
  EXPECT_TRUE(e.changed());
  e.undo();
  EXPECT_TRUE(e.changed());
  e.redo();
  EXPECT_TRUE(e.changed());
}

TEST(TextModelUndo, RandomCommandsUndoAndRedoExactly) {
  std::string original = "first line\n\tsecond\n\nfourth line here\r\n";
  // The length is given because the literal holds a null byte, at which the string would otherwise
  // end. Its seven bytes are the three special ones, a blank and "end".
  original += std::string("\0\xff\x1a end", 7);
  TextModel e(original, TextOffset(5));
  EditorView view(e, Rect{0, 0, 4, 10});  // 3 rows of 10 columns
  // The seed is fixed, so each run gives the same commands and a failure comes back at the same
  // number. The unsigned product may wrap; the result is taken from the upper bits, as the low
  // bits of such a generator repeat quickly, and lies from 0 to n - 1.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int i = 0; i < 3000; ++i) {
    bool shift = next(3) == 0;
    switch (next(20)) {
      case 0: e.moveLeft(shift); break;
      case 1: e.moveRight(shift); break;
      case 2: e.moveUp(shift); break;
      case 3: e.moveDown(shift); break;
      case 4: e.moveWordRight(shift); break;
      case 5: view.pageDown(shift); break;
      case 6: e.typeByte(static_cast<std::uint8_t>("ab \t\x82"[next(5)])); break;
      case 7: e.newLine(); break;
      case 8: e.backspace(); break;
      case 9: e.deleteForward(); break;
      case 10: e.deleteWordLeft(); break;
      case 11: e.cut(); break;
      case 12: e.paste(); break;
      case 13: e.copy(); break;
      case 14: e.tab(); break;
      case 15: e.backTab(); break;
      case 16: e.insertMode = !e.insertMode; break;
      case 17: e.undo(); break;
      case 18: e.pasteText("p\r\nq"); break;
      default: {
        // A copy made anew each time, since replaceAll() may move the limit it is given.
        TextOffset limit = TextModel::noLimit;
        e.replaceAll("a", "xy", false, TextOffset(), limit);
      }
    }
    view.ensureCursorVisible();
    // These are asserts, so that the run stops at the first command that breaks a rule. Nothing is
    // marked as saved here, so the loaded text remains the one to differ from.
    ASSERT_LE(e.cursor().value, e.buffer().size());
    ASSERT_EQ(e.differsFromDisk(), e.text() != original) << "after command " << i;
  }
  // Had the run ended with an undo, the redo loop below would go on past the text kept in edited.
  e.typeByte('z');  // a change last, so that nothing is left to redo
  Text edited = e.text();
  while (e.undo()) {
  }
  EXPECT_EQ(e.text(), original);
  while (e.redo()) {
  }
  EXPECT_EQ(e.text(), edited);
}

TEST(TextModelPaste, ControlBytesGoAndLineEndsBecomeLineFeeds) {
  struct Case {
    std::string pasted;
    std::string kept;
  };
  // A CR LF pair gives one line feed and a lone CR gives one too, so CR CR LF gives two. Tab and
  // line feed stay while the other control bytes and 0x7F go; bytes from 0x80 up are kept. Of an
  // escape sequence only the ESC byte goes, and the rest stays as plain text.
  const Case cases[] = {
      {"a\r\nb", "a\nb"},
      {"a\rb\r", "a\nb\n"},
      {"a\r\r\nb", "a\n\nb"},
      {"\x1b[201~x", "[201~x"},
      {std::string("t\tl\nz\0\x03\x7f\x1a", 9), "t\tl\nz"},
      {"\x80\xff\x81", "\x80\xff\x81"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextModel::filterPaste(c.pasted), c.kept) << c.pasted;
  TextModel e("    x");
  e.moveLineEnd(false);
  e.pasteText("1\n2");  // no auto-indent inside a paste
  EXPECT_EQ(e.text(), "    x1\n2");
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Grüße, e + combining acute, 漢, a thumbs-up with a skin tone, a flag.
const std::string utf8Line = "Gr\xC3\xBC\xC3\x9F" "e e\xCC\x81 \xE6\xBC\xA2 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA.";

TEST(TextModelUtf8, TheCursorStepsByCharacterAndCountsDisplayColumns) {
  TextModel e(utf8Line, TextOffset(), CharsetKind::utf8);
  // Where the cursor stands after one move. The offset grows by the bytes of the character and the
  // column by its width: the thumbs-up with its skin tone goes from 16 to 24 but only from column
  // 11 to 13.
  struct Step {
    std::size_t offset;
    std::size_t column;
  };
  // After each Right: G r ü ß e _ e´ _ 漢 _ 👍🏽 _ 🇩🇪 .
  const std::vector<Step> steps = {{1, 1},   {2, 2},   {4, 3},   {6, 4},   {7, 5},   {8, 6},   {11, 7},
                                   {12, 8},  {15, 10}, {16, 11}, {24, 13}, {25, 14}, {33, 16}, {34, 17}};
  for (const Step& s : steps) {
    e.moveRight(false);
    EXPECT_EQ(e.cursor().value, s.offset);
    EXPECT_EQ(e.column().value, s.column) << "at " << s.offset;
  }
  // Starts at the last step but one, as the cursor already stands on the last, and ends at offset
  // 1, the first step.
  for (auto s = steps.rbegin() + 1; s != steps.rend(); ++s) {
    e.moveLeft(false);
    EXPECT_EQ(e.cursor().value, s->offset);
    EXPECT_EQ(e.column().value, s->column);
  }
}

TEST(TextModelUtf8, BackspaceAndDelTakeWholeCharactersAndUndoGivesTheBytesBack) {
  // The thumbs-up and its skin tone are eight bytes, 16 to 24, and go with one Backspace. The "e"
  // and its accent are three, 8 to 11, and go with one Del.
  TextModel e(utf8Line, TextOffset(), CharsetKind::utf8);
  e.moveTo(TextOffset(24), false);  // after the thumbs-up
  e.backspace();
  EXPECT_EQ(e.text(), utf8Line.substr(0, 16) + utf8Line.substr(24));
  e.moveTo(TextOffset(8), false);  // before e´
  e.deleteForward();
  EXPECT_EQ(e.text(), utf8Line.substr(0, 8) + utf8Line.substr(11, 5) + utf8Line.substr(24));
  while (e.undo()) {
  }
  EXPECT_EQ(e.text(), utf8Line);
}

TEST(TextModelUtf8, WordsHoldAccentedAndNonLatinLetters) {
  // The literal is split before the "e" because a hex escape takes in all hex digits that follow
  // it.
  TextModel e("x Gr\xC3\xBC\xC3\x9F" "e \xD0\x9C\xD0\xB8\xD1\x80 end", TextOffset(), CharsetKind::utf8);
  e.moveWordRight(false);
  EXPECT_EQ(e.cursor().value, 2u);
  e.moveWordRight(false);
  EXPECT_EQ(e.cursor().value, 10u);  // past Grüße and its blank
  e.moveWordRight(false);
  EXPECT_EQ(e.cursor().value, 17u);  // past Мир
  e.moveWordLeft(false);
  EXPECT_EQ(e.cursor().value, 10u);
  // Offset 16 is right behind the Cyrillic word, so only its six bytes go and the blanks on both
  // sides remain.
  e.moveTo(TextOffset(16), false);
  e.deleteWordLeft();
  EXPECT_EQ(e.text(), "x Gr\xC3\xBC\xC3\x9F" "e  end");
}

// The blank, é, € and 漢 take 1, 2, 3 and 3 bytes, so the text grows from 5 to 14. The "e" typed
// next starts at 14, and one move left returns there over its accent as well.
TEST(TextModelUtf8, TypedCharactersGoInAsUtf8AndJoinWhatTheyBelongTo) {
  TextModel e("K\xC3\xB6ln", TextOffset(5), CharsetKind::utf8);
  EXPECT_TRUE(e.tryTypeCharacter(U' '));
  EXPECT_TRUE(e.tryTypeCharacter(U'\u00E9'));
  EXPECT_TRUE(e.tryTypeCharacter(U'\u20AC'));
  EXPECT_TRUE(e.tryTypeCharacter(U'\u6F22'));
  EXPECT_EQ(e.text(), "K\xC3\xB6ln \xC3\xA9\xE2\x82\xAC\xE6\xBC\xA2");
  e.tryTypeCharacter(U'e');
  e.tryTypeCharacter(U'\u0301');  // a combining accent joins the e
  e.moveLeft(false);
  EXPECT_EQ(e.cursor().value, 14u);
  e.insertMode = false;
  e.moveTo(TextOffset(1), false);
  e.tryTypeCharacter(U'o');  // overwrites ö, both of its bytes
  EXPECT_EQ(e.text().substr(0, 5), "Koln ");
  TextModel pc("K\x94ln", TextOffset(4));
  EXPECT_TRUE(pc.tryTypeCharacter(U'\u00E9'));
  // The PC set has no euro sign: the call reports failure and the text stays as it was.
  EXPECT_FALSE(pc.tryTypeCharacter(U'\u20AC'));
  EXPECT_EQ(pc.text(), "K\x94ln\x82");
}

// The three words are five bytes each and start at 0, 6 and 12. Ignoring case must also match Ü
// with ü, which are different byte pairs.
TEST(TextModelUtf8, FindFoldsCaseAndReplaceAllReplacesWholeCharacters) {
  TextModel e("\xC3\x9C" "ber \xC3\x9C" "BER \xC3\xBC" "ber", TextOffset(), CharsetKind::utf8);
  EXPECT_TRUE(e.findFrom("\xC3\xBC" "ber", TextOffset(), TextModel::noLimit, false));
  EXPECT_EQ(e.selection()->start.value, 0u);
  EXPECT_EQ(e.selection()->end.value, 5u);
  EXPECT_TRUE(e.findBefore("\xC3\xBC" "ber", TextModel::noLimit, false));  // backwards: the last one
  EXPECT_EQ(e.selection()->start.value, 12u);
  // Searching backwards from 12 leaves out the match that starts there. Respecting case, the one
  // at 6 is in capitals and does not match either, which leaves 0.
  EXPECT_TRUE(e.findBefore("\xC3\xBC" "ber", TextOffset(12), false));
  EXPECT_EQ(e.selection()->start.value, 6u);
  EXPECT_TRUE(e.findBefore("\xC3\x9C" "ber", TextOffset(12), true));
  EXPECT_EQ(e.selection()->start.value, 0u);
  TextOffset limit = TextModel::noLimit;
  EXPECT_EQ(e.replaceAll("\xC3\xBC" "ber", "x", false, TextOffset(), limit), 3u);
  EXPECT_EQ(e.text(), "x x x");
  e.undo();
  EXPECT_EQ(e.text(), "\xC3\x9C" "ber \xC3\x9C" "BER \xC3\xBC" "ber");
}

TEST(TextModelUtf8, SwitchingNeedsValidUtf8AndChangesNoByte) {
  // ö takes bytes 1 and 2, so offset 2 is a place the cursor may have only in the PC set.
  // Switching moves it back to the start of the character.
  TextModel e("K\xC3\xB6ln", TextOffset(2));  // PC: the cursor inside ö
  EXPECT_TRUE(e.useCharacterSet(CharsetKind::utf8));
  EXPECT_EQ(e.cursor().value, 1u);
  EXPECT_EQ(e.characters().kind(), CharsetKind::utf8);
  // Byte 0x94 cannot stand alone in UTF-8, so the switch is refused and both set and text stay as
  // they were.
  TextModel pc("K\x94ln");
  EXPECT_FALSE(pc.useCharacterSet(CharsetKind::utf8));
  EXPECT_EQ(pc.characters().kind(), CharsetKind::pc);
  EXPECT_EQ(pc.text(), "K\x94ln");
}

// The copied byte 0xB6 would break the text if it went in raw. It is pasted as the character it
// stood for when copied, which takes three bytes in UTF-8.
TEST(TextModelUtf8, BytesCopiedInThePcSetArePastedIntoUtf8AsTheirCharacters) {
  TextModel e("K\xC3\xB6ln", TextOffset(), CharsetKind::utf8);
  ASSERT_TRUE(e.useCharacterSet(CharsetKind::pc));
  e.moveTo(TextOffset(2), false);
  e.moveRight(true);  // the second byte of ö alone, ╢ in the PC set
  e.copy();
  ASSERT_TRUE(e.useCharacterSet(CharsetKind::utf8));
  e.moveTextEnd(false);
  e.paste();
  EXPECT_EQ(e.text(), "K\xC3\xB6ln\xE2\x95\xA2");
  EXPECT_TRUE(isValidUtf8(e.buffer()));
}

TEST(TextModelUtf8, UndoThatBringsBackBytesThatAreNoUtf8GoesBackToThePcSet) {
  TextModel e("K\x94ln");
  e.moveRight(false);
  e.deleteForward();
  // Possible only because the byte 0x94 has just been deleted; it is still in the undo history,
  // and the second undo below brings it back.
  ASSERT_TRUE(e.useCharacterSet(CharsetKind::utf8));
  e.tryTypeCharacter(U'\u00F6');
  EXPECT_TRUE(e.undo());
  EXPECT_EQ(e.characters().kind(), CharsetKind::utf8);  // Kln is UTF-8 still
  EXPECT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "K\x94ln");  // the exact bytes, and the set they need
  EXPECT_EQ(e.characters().kind(), CharsetKind::pc);
}

// The line is 667 * 2 + 1333 = 2667 columns wide before the tab, which runs on to 2672, the next
// multiple of 8.
TEST(TextModelUtf8, ColumnsStayTrueOnALongLineWhileTypingAndMovingBack) {
  std::string line;
  for (int i = 0; i < 2000; ++i) line += i % 3 ? "a" : "\xE6\xBC\xA2";  // 漢 a a ...
  TextModel e(line + "\tz", TextOffset(), CharsetKind::utf8);
  e.moveLineEnd(false);
  EXPECT_EQ(e.column().value, 2673u);  // 667 wide, 1333 narrow, the tab to 2672, z
  // Passes z, the tab and three characters, one of them wide, so that the edits fall inside the
  // long line, before the tab.
  for (int i = 0; i < 5; ++i) e.moveLeft(false);
  e.tryTypeCharacter(U'\u6F22');
  e.backspace();
  e.tryTypeCharacter(U'b');
  // The same as counted afresh from the line start.
  TextModel fresh(e.text(), e.cursor(), CharsetKind::utf8);
  EXPECT_EQ(e.column(), fresh.column());
}

}  // namespace
}  // namespace vorn
