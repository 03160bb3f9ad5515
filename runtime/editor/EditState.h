#pragma once
// What one editor run leaves to the next on the same text, so that going back
// to the editor (after the quit warning or a failed save) finds it as it was:
// the undo history, the clipboard, the modes, the mark, the last search.
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/editor/Editor.h"

namespace vorn {

struct SearchTerms {
  Text find;
  Text replace;
  bool matchCase = false;
};

class EditState {
 public:
  // The editor for a run on `text` with the cursor at `cursor`: the one kept
  // when it holds this very text (in the set it had), else a new one in the
  // set chosen for the text.
  Editor& editorFor(const Text& text, TextOffset cursor, CharsetDefaults charsets = {});

  SearchTerms search;

 private:
  std::optional<Editor> editor_;
};

}  // namespace vorn
