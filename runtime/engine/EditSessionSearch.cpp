// The editor run's questions: find, replace, go to line, and the help.
#include <algorithm>
#include <charconv>
#include <string>

#include "runtime/engine/EditSession.h"
#include "runtime/engine/HelpWindow.h"
#include "runtime/engine/PromptWindow.h"

namespace vorn {

// Both Find and Replace ask through here. The Tab key flips search_.matchCase at once, so that
// change stays even when the prompt is then dismissed.
std::optional<Text> EditSession::askSearchText(const Text& header, const Text& label) {
  PromptSpec spec;
  spec.header = header;
  spec.label = label;
  spec.offered = search_.find;
  spec.utf8 = inUtf8();
  spec.note = [this] {
    return Text(search_.matchCase ? " Tab: ignore case      [matching case]"
                                  : " Tab: match case       [ignoring case]");
  };
  spec.onTab = [this] { search_.matchCase = !search_.matchCase; };
  std::optional<Text> answer = promptWindow(context_.screen, context_.keyboard, spec);
  // An empty answer counts as a dismissed prompt, so the term of the last search is not lost.
  if (!answer || answer->empty()) return std::nullopt;
  search_.find = *answer;
  return answer;
}

void EditSession::find() {
  if (askSearchText("Find", " Find: ")) findNext();
}

// Where the match at the cursor starts and ends (the cursor itself when
// nothing is selected).
namespace {
Selection currentMatch(const TextModel& editor) {
  return editor.selection().value_or(Selection{editor.cursor(), editor.cursor()});
}
// Just past the first character of that match: where another one may start.
std::size_t afterMatchStart(const TextModel& editor) {
  std::size_t start = currentMatch(editor).start.value;
  return start < editor.buffer().size() ? editor.characters().next(editor.buffer(), start) : start + 1;
}
}  // namespace

// Searches from the end of the selected match, or from the cursor when nothing is selected, then
// once more from the text's start.
void EditSession::findNext() {
  const Text& term = search_.find;
  // This cannot go round forever: find() comes back here only after a term that is not empty was
  // stored.
  if (term.empty()) return find();
  Selection before = currentMatch(editor_);
  if (editor_.findFrom(term, before.end, TextModel::noLimit, search_.matchCase)) return;
  // No limit here, so a lone match that was already selected is found again. The wrapped search
  // gives the first match in the text, so one more look from its second character tells whether it
  // is the only one. Overlaps count: "aa" in "aaa" matches at 0 and again at 1.
  if (!editor_.findFrom(term, TextOffset(), TextModel::noLimit, search_.matchCase))
    message_ = " Not found: " + term;
  else if (!editor_.characters().find(editor_.buffer(), term, afterMatchStart(editor_), search_.matchCase))
    message_ = " The only match in the text";
  else
    message_ = " Search went on from the start of the text";
}

// The mirror of findNext, going back from the match's start; but with no term yet, the prompt
// leads to a forward search.
void EditSession::findPrevious() {
  const Text& term = search_.find;
  if (term.empty()) return find();
  Selection before = currentMatch(editor_);
  if (editor_.findBefore(term, before.start, search_.matchCase)) return;
  if (!editor_.findBefore(term, TextModel::noLimit, search_.matchCase))
    message_ = " Not found: " + term;
  else if (!editor_.characters().findBack(editor_.buffer(), term, currentMatch(editor_).start.value, search_.matchCase))
    message_ = " The only match in the text";
  else
    message_ = " Search went on from the end of the text";
}

// Waits until one of the four answers comes; other events are dropped. The question stays in
// message_ until replace() overwrites it.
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
      case escKey: return ReplaceAnswer::stop;
      default: break;
    }
  }
}

namespace {

// Where a replace looks: from the cursor to the end of the text, then round
// from its start up to where it began.
struct ReplaceRange {
  TextOffset start;
  TextOffset from;
  TextOffset limit = TextModel::noLimit;
  bool wrapped = false;

  // Goes round at most once: begun at 40, it looks from 40 to the end, then from 0 to 40. Begun at
  // 0, the first round was the whole text.
  bool next(TextModel& editor, const Text& pattern, bool matchCase) {
    while (!editor.findFrom(pattern, from, limit, matchCase)) {
      if (wrapped || start == TextOffset()) return false;
      wrapped = true;
      from = TextOffset();
      limit = start;
    }
    return true;
  }
  void replaced(TextOffset match, std::size_t patternSize, std::size_t withSize) {
    // Only the second round has a limit, and its matches lie before it, so it moves with the text:
    // limit 40, 3 bytes replaced by 5 at 10, gives limit 42 and from 15.
    if (limit != TextModel::noLimit) limit = limit - patternSize + withSize;
    // Going on behind the new text keeps a replacement that contains the pattern from being
    // matched again.
    from = match + withSize;
  }
  // The rest at once, as one step: to the end of this round, then the next.
  std::size_t replaceRest(TextModel& editor, const Text& pattern, const Text& with, bool matchCase) {
    std::size_t count = editor.replaceAll(pattern, with, matchCase, from, limit);
    TextOffset before = start;
    // Replacements of the first round lie at or after `start`, so that offset still holds for the
    // second.
    if (!wrapped && start > TextOffset())
      count += editor.replaceAll(pattern, with, matchCase, TextOffset(), before, true);
    return count;
  }
};

}  // namespace

void EditSession::replace() {
  std::optional<Text> pattern = askSearchText("Replace", " Replace: ");
  if (!pattern) return;
  PromptSpec spec;
  spec.header = "Replace";
  spec.label = " With: ";
  spec.offered = search_.replace;
  spec.utf8 = inUtf8();
  std::optional<Text> with = promptWindow(context_.screen, context_.keyboard, spec);
  // Unlike the search text, an empty answer is accepted: the matches are then deleted.
  if (!with) return;
  search_.replace = *with;

  auto selection = editor_.selection();
  ReplaceRange range;
  // Starting at the selection's start offers a match just found by Find first.
  range.start = range.from = selection ? selection->start : editor_.cursor();
  bool found = false;
  std::size_t count = 0;
  while (range.next(editor_, *pattern, search_.matchCase)) {
    found = true;
    Selection matched = *editor_.selection();
    TextOffset match = matched.start;
    ReplaceAnswer answer = askReplace();
    if (answer == ReplaceAnswer::stop) break;
    if (answer == ReplaceAnswer::no) {
      // Steps over one character, not the whole match, so an overlapping match is still offered.
      range.from = TextOffset(editor_.characters().next(editor_.buffer(), match.value));
    } else if (answer == ReplaceAnswer::all) {
      // The match being asked about is replaced too.
      range.from = match;
      count += range.replaceRest(editor_, *pattern, *with, search_.matchCase);
      break;
    } else {
      editor_.replaceSelection(*with);
      ++count;
      range.replaced(match, matched.length(), with->size());
    }
  }
  // Declining every match gives "Replaced: 0"; "Not found" means there was none.
  message_ = found ? " Replaced: " + std::to_string(count) : " Not found: " + *pattern;
}

void EditSession::gotoLine() {
  std::size_t lines = editor_.lastLine().value + 1;  // as far as the text is read
  PromptSpec spec;
  spec.header = "Go to Line";
  spec.label = " Line number: ";
  spec.digitsOnly = true;
  spec.note = [lines] { return " Digits only, 1 to " + std::to_string(lines); };
  std::optional<Text> answer = promptWindow(context_.screen, context_.keyboard, spec);
  if (!answer || answer->empty()) return;
  std::size_t line = 0;
  auto [end, error] = std::from_chars(answer->data(), answer->data() + answer->size(), line);
  // On overflow from_chars leaves `line` at 0, which would lead to the first line instead of the
  // last.
  if (error == std::errc::result_out_of_range) line = TextBuffer::npos;
  readUntil([&] { return editor_.lastLine().value + 1 >= line; });
  // Counted again, as the wait may have read more lines, or a key may have stopped it early.
  lines = editor_.lastLine().value + 1;
  std::size_t nearest = std::clamp<std::size_t>(line, 1, lines);
  if (nearest != line) message_ = " No line " + *answer + " in the text: went to line " + std::to_string(nearest);
  view_.gotoLine(LineNumber(nearest - 1));
}

void EditSession::help() {
  std::optional<Text> text = loadHelpFile(arguments_.helpFileName, context_.helpDirectories);
  if (!text) return;
  showHelp(context_.screen, context_.keyboard, helpLines(*text));
}

}  // namespace vorn
