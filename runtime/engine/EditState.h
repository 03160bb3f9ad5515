#pragma once
// What one editor run leaves to the next on the same text, so that going back
// to the editor (after the quit warning or a failed save) finds it as it was:
// the undo history, the clipboard, the modes, the mark, the last search, the
// part of the text in view.
#include <cstdint>
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/engine/EditHooks.h"
#include "runtime/engine/EditorView.h"
#include "runtime/engine/HandedText.h"
#include "runtime/engine/TextModel.h"

namespace vorn {

struct SearchTerms {
  Text find;
  Text replace;
  bool matchCase = false;
};

class EditState {
 public:
  // The editor for a run on `text` with the cursor at `cursor`: the one kept
  // when `text` is the one the last run handed back (kept in the set and the
  // line ends it had), else a new one in the set chosen for the text, with
  // the line ends of its file, or for a file without them the default:
  // `plainLineEnds` (VORN_LINE_ENDS) when given, else LF in UTF-8 and CR LF
  // in the PC set. Either way the text is taken over, not copied.
  TextModel& editorFor(HandedText text, TextOffset cursor, CharsetDefaults charsets = {},
                       std::optional<LineEnds> plainLineEnds = std::nullopt);
  // Where the view of that text stood when the last run on it ended.
  ViewPlace& viewPlace() { return viewPlace_; }
  // The editor was made for a text's start, with the set and the line ends
  // guessed from it: `readRest` reads the rest onto the text, and both are
  // chosen again for the whole. The message `readRest` gives (nothing when
  // the read failed, and the editor is left empty).
  std::optional<Text> readRest(const ReadRestHook& readRest);
  // The same for a text held as pieces once its file is read to its end, or
  // the reading stopped (at most once for a text): the set and the line ends
  // chosen again for the whole, unless switched meanwhile, and `told` given
  // what followed its Ctrl-Z; the message `told` gives.
  Text fileRead(const FileReadHook& told);
  // The end of a run: the text moves out of the editor, which keeps the rest,
  // handed out as the one the next run may go on from.
  HandedText releaseText();

  SearchTerms search;

 private:
  LineEnds lineEndsFor(std::optional<LineEnds> fileLineEnds, CharsetKind charset) const;

  std::optional<TextModel> editor_;
  ViewPlace viewPlace_;
  CharsetDefaults charsets_;
  std::optional<LineEnds> plainLineEnds_;
  CharsetKind chosen_ = CharsetKind::pc;  // the set chosen for the text's start
  bool fileToldRead_ = false;
  // The number of the hand-out the next run may go on from; 0: none is out.
  std::uint64_t handedOut_ = 0;
};

}  // namespace vorn
