// The editor run's questions: find, replace, go to line, and the help.
#include <charconv>
#include <string>

#include "runtime/core/CodePage437.h"
#include "runtime/editor/EditSession.h"
#include "runtime/editor/HelpWindow.h"
#include "runtime/editor/PromptWindow.h"

namespace vorn {

// Keeps the answer in searchText_ for later searches. Tab switches matchCase_ at once, so the new
// setting stays even when the prompt is then cancelled. Nothing comes back on Esc, or when the
// answer is empty and no text was searched before.
std::optional<Text> EditSession::askSearchText(const Text& header, const Text& label) {
  PromptSpec spec;
  spec.header = header;
  spec.label = label;
  spec.note = [this] { return Text(matchCase_ ? " Tab: ignore case      [matching case]" : " Tab: match case       [ignoring case]"); };
  spec.onTab = [this] { matchCase_ = !matchCase_; };
  spec.utf8 = inUtf8();
  std::optional<Text> answer = promptWindow(context_.screen, context_.keyboard, spec);
  // An empty answer searches for the text searched last.
  if (answer && answer->empty()) answer = searchText_;
  else if (answer) answer = answerInUtf8(*answer, spec.utf8);
  if (!answer || answer->empty()) return std::nullopt;
  searchText_ = *answer;
  return answer;
}

void EditSession::find() {
  if (askSearchText("Find", " Find: ")) findNext();
}

void EditSession::findNext() {
  // find() comes back here only once searchText_ is filled, so the two cannot call each other
  // endlessly.
  if (searchText_.empty()) return find();
  auto selection = editor_.selection();
  // Starting after the selected match keeps a repeated search from finding the same one again.
  TextOffset from = selection ? selection->end : editor_.cursor();
  Text pattern = inTextCharacters(searchText_);
  if (editor_.findFrom(pattern, from.value, TextBuffer::npos, matchCase_)) return;
  if (editor_.findFrom(pattern, 0, TextBuffer::npos, matchCase_))
    message_ = " Search went on from the start of the text";
  else
    message_ = " Not found: " + cp437::fromUtf8(searchText_);
}

EditSession::ReplaceAnswer EditSession::askReplace() {
  message_ = " Replace this one?   Y Yes   N No   A All the rest   Esc Stop";
  while (true) {
    draw();
    KeyEvent e = context_.keyboard.readEvent();
    if (e.kind != KeyEvent::Kind::character) continue;
    switch (e.ch) {
      case 'y': case 'Y': return ReplaceAnswer::yes;
      case 'n': case 'N': return ReplaceAnswer::no;
      case 'a': case 'A': return ReplaceAnswer::all;
      case 27: return ReplaceAnswer::stop;
      default: break;
    }
  }
}

namespace {

// Where a replace looks: from the cursor to the end of the text, then round
// from its start up to where it began.
struct ReplaceRange {
  std::size_t start = 0;
  std::size_t from = 0;
  std::size_t limit = TextBuffer::npos;
  bool wrapped = false;

  bool next(Editor& editor, const Text& pattern, bool matchCase) {
    while (!editor.findFrom(pattern, from, limit, matchCase)) {
      // A first round that began at 0 has covered the whole text, so there is no second.
      if (wrapped || start == 0) return false;
      wrapped = true;
      from = 0;
      limit = start;
    }
    return true;
  }
  void replaced(std::size_t match, std::size_t patternSize, std::size_t withSize) {
    // In the second round a replacement moves the spot where the round must end: with a limit of
    // 10, putting 5 bytes in place of 3 makes it 12. The first round has no limit to move.
    if (limit != TextBuffer::npos) limit = limit - patternSize + withSize;
    // Going on behind the new text keeps a replacement that contains the pattern, such as "aa" for
    // "a", from being found again.
    from = match + withSize;
  }
  // The rest at once, as one step: to the end of this round, then the next.
  std::size_t replaceRest(Editor& editor, const Text& pattern, const Text& with, bool matchCase) {
    std::size_t count = editor.replaceAll(pattern, with, matchCase, from, limit);
    // replaceAll takes its limit by reference and changes it, so it gets a copy and start stays as
    // it was.
    std::size_t before = start;
    // The last argument joins this part to the undo step of the first part.
    if (!wrapped && start > 0) count += editor.replaceAll(pattern, with, matchCase, 0, before, true);
    return count;
  }
};

}  // namespace

void EditSession::replace() {
  std::optional<Text> pattern = askSearchText(" Replace ", " Replace: ");
  if (!pattern) return;
  PromptSpec spec;
  spec.header = "Replace";
  spec.label = " With: ";
  spec.utf8 = inUtf8();
  std::optional<Text> with = promptWindow(context_.screen, context_.keyboard, spec);
  if (!with) return;
  with = answerInUtf8(*with, spec.utf8);

  auto selection = editor_.selection();
  ReplaceRange range;
  // Beginning at the start of a selection means that a match already selected is offered first.
  range.start = range.from = (selection ? selection->start : editor_.cursor()).value;
  bool found = false;
  std::size_t count = 0;
  Text searched = inTextCharacters(*pattern);
  Text replacement = inTextCharacters(*with);
  while (range.next(editor_, searched, matchCase_)) {
    found = true;
    Selection matched = *editor_.selection();
    std::size_t match = matched.start.value;
    ReplaceAnswer answer = askReplace();
    if (answer == ReplaceAnswer::stop) break;
    if (answer == ReplaceAnswer::no) {
      // Moves on by one character, not by the whole match, so an overlapping match is offered too:
      // with "aa" in "aaa", a No at 0 leads to the one at 1.
      range.from = editor_.characters().next(editor_.buffer(), match);
    } else if (answer == ReplaceAnswer::all) {
      // The match on offer has not been replaced yet, so the rest has to begin with it.
      range.from = match;
      count += range.replaceRest(editor_, searched, replacement, matchCase_);
      break;
    } else {
      editor_.replaceSelection(replacement);
      ++count;
      range.replaced(match, matched.length(), replacement.size());
    }
  }
  message_ = found ? " Replaced: " + std::to_string(count) : " Not found: " + cp437::fromUtf8(*pattern);
}

void EditSession::gotoLine() {
  PromptSpec spec;
  spec.header = "Go to Line";
  spec.label = " Line number: ";
  spec.digitsOnly = true;
  std::optional<Text> answer = promptWindow(context_.screen, context_.keyboard, spec);
  if (!answer || answer->empty()) return;
  std::size_t line = 0;
  auto [end, error] = std::from_chars(answer->data(), answer->data() + answer->size(), line);
  // On overflow from_chars leaves line at 0, which would turn a very large number into the
  // smallest; the largest value is passed on instead.
  if (error == std::errc::result_out_of_range) line = TextBuffer::npos;
  editor_.gotoLine(line);
}

void EditSession::help() {
  std::optional<Text> text = loadHelpFile(arguments_.helpFileName, context_.helpDirectories);
  if (!text) return;
  showHelp(context_.screen, context_.keyboard, helpLines(*text));
}

}  // namespace vorn
