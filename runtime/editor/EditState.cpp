#include "runtime/editor/EditState.h"

#include <functional>
#include <string_view>

namespace vorn {

Editor& EditState::editorFor(Text text, TextOffset cursor) {
  bool same = editor_ && text.size() == releasedSize_ && std::hash<std::string_view>{}(text) == releasedHash_;
  if (same) {
    editor_->takeText(std::move(text));
    // The mark, when on, stays on and selects up to the new place.
    editor_->moveTo(cursor, false);
  } else {
    editor_.emplace(std::move(text), cursor);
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
