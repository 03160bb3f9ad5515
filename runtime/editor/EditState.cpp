#include "runtime/editor/EditState.h"

namespace vorn {

Editor& EditState::editorFor(const Text& text, TextOffset cursor, CharsetDefaults charsets) {
  if (editor_ && editor_->text() == text) {
    // The mark, when on, stays on and selects up to the new place.
    editor_->moveTo(cursor, false);
  } else {
    editor_.emplace(text, cursor, chooseCharset(text, charsets.plain, charsets.forcePc));
  }
  return *editor_;
}

}  // namespace vorn
