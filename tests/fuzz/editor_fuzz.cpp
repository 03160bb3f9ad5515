// The editing state under any sequence of commands, as keys, the mouse and
// the search dialogs drive it: no crash, no hang, the cursor, the selection
// and the view inside the text after every command, and undoing every step
// gives the text back as it was loaded (redoing them, the text as it ended).
// Each input runs twice: on a PC text, and on a UTF-8 text made of the same
// bytes, where the cursor must also never stand inside a character and the
// text must stay valid UTF-8; the cursor's column, kept from spot to spot,
// is always the one counted from the line start.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "runtime/core/CodePage437.h"
#include "runtime/engine/EditorView.h"
#include "runtime/engine/TextModel.h"
#include "tests/fuzz/FuzzCheck.h"

namespace vorn::fuzz {
namespace {

// A loaded text: CRs were dropped and it holds no zero byte.
std::string loadedText(std::string_view bytes) {
  std::string text;
  for (char c : bytes)
    if (c != '\r' && c != '\0') text += c;
  return text;
}

// Characters that make the UTF-8 text's clusters: accents, a combining mark,
// wide ones, an emoji and its modifier, the halves of flags, a joiner.
constexpr std::array<char32_t, 15> utf8Alphabet = {U'a', U' ', U'\n', U'\t', U'\u00E9', U'\u0301', U'\u6F22',
                                                   U'\U0001F44D', U'\U0001F3FD', U'\U0001F1E9', U'\U0001F1EA',
                                                   U'\u200D', U'\u00DF', U'\u00DC', U'\x01'};

std::string utf8Text(std::string_view bytes) {
  std::string text;
  for (char c : bytes) cp437::appendUtf8(text, utf8Alphabet[static_cast<std::uint8_t>(c) % utf8Alphabet.size()]);
  return text;
}

bool inUtf8(const TextModel& editor) { return editor.characters().kind() == CharsetKind::utf8; }

// What a search or a paste takes: in a UTF-8 text, its valid UTF-8 alone, as
// the session hands it over.
std::string asTyped(const TextModel& editor, std::string_view bytes) {
  std::size_t omitted = 0;
  return inUtf8(editor) ? validUtf8Part(bytes, omitted) : std::string(bytes);
}

void typeSomething(TextModel& editor, Bytes& input) {
  std::uint8_t byte = input.next();
  if (inUtf8(editor))
    editor.tryTypeCharacter(utf8Alphabet[byte % utf8Alphabet.size()]);
  else
    editor.typeByte(static_cast<std::uint8_t>(32 + byte % 224));
}

void checkState(TextModel& editor, EditorView& view, int command) {
  auto after = [command](const char* what) {
    return [=] { return "after command " + std::to_string(command) + ": " + what; };
  };
  TextOffset size(editor.buffer().size());
  check(editor.cursor() <= size, after("cursor past the text"));
  if (auto selection = editor.selection())
    check(selection->start <= selection->end && selection->end <= size, after("selection outside the text"));
  view.ensureCursorVisible();
  check(view.place().top <= size, after("view past the text"));
  WindowPos cursor = view.cursorInView();
  check(cursor.row < view.textRows().height, after("cursor below the view"));
  check(cursor.col >= 0 && cursor.col < view.textRows().width, after("cursor beside the view"));
  const std::string text = editor.text();
  check(text.size() == size.value, after("text and size disagree"));
  auto linesBefore = std::count(text.begin(), text.begin() + static_cast<long>(editor.cursor().value), '\n');
  check(editor.line().value == static_cast<std::size_t>(linesBefore), after("the cursor's line number is wrong"));
  check(editor.characters().isBoundary(editor.buffer(), editor.cursor().value), after("cursor inside a character"));
  check(!inUtf8(editor) || isValidUtf8(editor.buffer()), after("a UTF-8 text holds bytes that are no UTF-8"));
  // The column kept from the spot remembered matches one counted afresh.
  LineColumns fresh;
  const TextBuffer& buffer = editor.buffer();
  std::size_t lineStart = buffer.lineStart(editor.cursor().value);
  check(fresh.columnAt(buffer, editor.characters(), lineStart, editor.cursor().value) == editor.column(),
        after("the cursor's column differs from one counted afresh"));
}

void moveCommand(TextModel& editor, EditorView& view, std::uint8_t which, bool extend) {
  switch (which % 12) {
    case 0: editor.moveLeft(extend); break;
    case 1: editor.moveRight(extend); break;
    case 2: editor.moveUp(extend); break;
    case 3: editor.moveDown(extend); break;
    case 4: editor.moveLineStart(extend); break;
    case 5: editor.moveLineEnd(extend); break;
    case 6: view.pageUp(extend); break;
    case 7: view.pageDown(extend); break;
    case 8: editor.moveTextStart(extend); break;
    case 9: editor.moveTextEnd(extend); break;
    case 10: editor.moveWordLeft(extend); break;
    default: editor.moveWordRight(extend); break;
  }
}

void editCommand(TextModel& editor, std::uint8_t which, Bytes& input) {
  switch (which % 18) {
    case 0: typeSomething(editor, input); break;
    case 1: editor.newLine(); break;
    case 2: editor.tab(); break;
    case 3: editor.backTab(); break;
    case 4: editor.backspace(); break;
    case 5: editor.deleteForward(); break;
    case 6: editor.deleteLine(); break;
    case 7: editor.deleteWordLeft(); break;
    case 8: editor.deleteWordRight(); break;
    case 9: editor.pasteText(asTyped(editor, input.slice(12))); break;
    case 10: editor.toggleMark(); break;
    case 11: editor.selectAll(); break;
    case 12: editor.copy(); break;
    case 13: editor.cut(); break;
    case 14: editor.paste(); break;
    case 15: editor.deleteSelection(); break;
    case 16: editor.indentLines(); break;
    default: editor.unindentLines(); break;
  }
}

void searchCommand(TextModel& editor, std::uint8_t which, Bytes& input) {
  std::size_t size = editor.buffer().size();
  std::string pattern = asTyped(editor, loadedText(input.slice(4)));
  bool matchCase = input.next() & 1;
  switch (which % 3) {
    case 0: editor.findFrom(pattern, editor.cursor(), TextOffset(size), matchCase); break;
    case 1: editor.replaceSelection(asTyped(editor, loadedText(input.slice(4)))); break;
    default: {
      TextOffset limit(size);
      std::string with = asTyped(editor, loadedText(input.slice(4)));
      if (!pattern.empty()) editor.replaceAll(pattern, with, matchCase, editor.cursor(), limit);
      check(limit <= editor.textEnd(), "replaceAll moved its limit past the text");
    }
  }
}

void viewCommand(TextModel& editor, EditorView& view, std::uint8_t which, Bytes& input) {
  std::size_t size = editor.buffer().size();
  switch (which % 7) {
    case 0: editor.moveTo(TextOffset(input.next() * 7 % (size + 1)), input.next() & 1); break;
    // The byte as a line number typed at the question, from 1.
    case 1: view.gotoLine(LineNumber(std::max<std::size_t>(input.next(), 1) - 1)); break;
    // A title row and 1 to 30 text rows.
    case 2: view.resize(Rect{0, 0, 2 + input.next() % 30, 1 + input.next() % 100}); break;
    case 3: view.placeAt(WindowPos{input.next() % 40, input.next()}, input.next() & 1); break;
    case 4: view.scroll(static_cast<std::int8_t>(input.next())); break;
    case 5: editor.insertMode = !editor.insertMode; break;
    default: editor.autoIndent = !editor.autoIndent; break;
  }
}

void command(TextModel& editor, EditorView& view, Bytes& input) {
  std::uint8_t which = input.next();
  switch (which % 6) {
    case 0:
    case 1: moveCommand(editor, view, which / 6, which & 0x80); break;
    case 2: editCommand(editor, which / 6, input); break;
    case 3: viewCommand(editor, view, which / 6, input); break;
    case 4: searchCommand(editor, which / 6, input); break;
    default: (which / 6) & 1 ? editor.redo() : editor.undo(); break;
  }
}

}  // namespace
}  // namespace vorn::fuzz

namespace vorn::fuzz {
namespace {

void run(Bytes input, vorn::CharsetKind charset) {
  const std::string bytes = loadedText(input.slice(200));
  const std::string loaded = charset == CharsetKind::utf8 ? utf8Text(bytes) : bytes;
  vorn::TextModel editor(loaded, vorn::TextOffset(input.next() % (loaded.size() + 1)), charset);
  // The engine's window at 80x25: a title row and 21 text rows of 78 columns.
  vorn::EditorView view(editor, Rect{0, 0, 22, 78});
  check(editor.characters().kind() == charset, "the text did not get its character set");
  int commands = 0;
  // Copy and paste double the text; past this size more tells nothing new.
  constexpr std::size_t largestText = 64 * 1024;
  while (!input.empty() && editor.buffer().size() <= largestText) {
    command(editor, view, input);
    checkState(editor, view, ++commands);
    check(editor.differsFromDisk() == (editor.text() != loaded), [&] {
      return "after command " + std::to_string(commands) + ": differsFromDisk() disagrees with the text";
    });
    // Now and then F2: the other set, when the bytes allow it.
    if (commands % 16 == 0) {
      editor.useCharacterSet(inUtf8(editor) ? CharsetKind::pc : CharsetKind::utf8);
      checkState(editor, view, commands);
    }
  }
  // Each undo or redo takes one step; there are no more steps than commands.
  int steps = 0;
  while (editor.redo()) check(++steps <= commands, "redo does not come to an end");
  const std::string latest = editor.text();
  steps = 0;
  while (editor.undo()) check(++steps <= commands, "undo does not come to an end");
  check(editor.text() == loaded, [&] {
    return "undoing everything gave '" + escaped(editor.text()) + "', not the loaded '" + escaped(loaded) + "'";
  });
  while (editor.redo()) check(--steps >= 0, "redo takes more steps than undo did");
  check(editor.text() == latest, [&] {
    return "redoing everything gave '" + escaped(editor.text()) + "', not '" + escaped(latest) + "'";
  });
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn::fuzz;
  run(Bytes(data, size), vorn::CharsetKind::pc);
  run(Bytes(data, size), vorn::CharsetKind::utf8);
  return 0;
}
