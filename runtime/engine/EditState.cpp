#include "runtime/engine/EditState.h"

#include <functional>
#include <string_view>

namespace vorn {

TextModel& EditState::editorFor(Text text, TextOffset cursor, CharsetDefaults charsets) {
  bool same = editor_ && text.size() == releasedSize_ && std::hash<std::string_view>{}(text) == releasedHash_;
  if (same) {
    // The editor keeps the set it had for this text.
    editor_->takeText(std::move(text));
    // The mark, when on, stays on and selects up to the new place.
    editor_->moveTo(cursor, false);
  } else {
    charsets_ = charsets;
    viewPlace_ = {};
    CharsetKind charset = chooseCharset(text, charsets.plain, charsets.forcePc);
    editor_.emplace(std::move(text), cursor, charset);
  }
  return *editor_;
}

std::optional<Text> EditState::readRest(const ReadRestHook& readRest) {
  Text text = editor_->releaseText();
  std::optional<Text> message = readRest(text);
  if (!message) return std::nullopt;
  CharsetKind charset = chooseCharset(text, charsets_.plain, charsets_.forcePc);
  editor_->takeText(std::move(text));
  if (charset != editor_->characters().kind()) editor_->useCharacterSet(charset);
  return message;
}

Text EditState::releaseText() {
  Text text = editor_->releaseText();
  releasedSize_ = text.size();
  releasedHash_ = std::hash<std::string_view>{}(text);
  return text;
}

}  // namespace vorn
