#include "runtime/editor/EditState.h"

#include <functional>
#include <string_view>

namespace vorn {

Editor& EditState::editorFor(Text text, TextOffset cursor, CharsetDefaults charsets) {
  bool same = editor_ && text.size() == releasedSize_ && std::hash<std::string_view>{}(text) == releasedHash_;
  if (same) {
    // The editor keeps the set it had for this text.
    editor_->takeText(std::move(text));
    // The mark, when on, stays on and selects up to the new place.
    editor_->moveTo(cursor, false);
  } else {
    CharsetKind charset = chooseCharset(text, charsets.plain, charsets.forcePc);
    editor_.emplace(std::move(text), cursor, charset);
  }
  return *editor_;
}

Text EditState::releaseText() {
  Text text = editor_->releaseText();
  releasedSize_ = text.size();
  releasedHash_ = std::hash<std::string_view>{}(text);
  return text;
}

}  // namespace vorn
