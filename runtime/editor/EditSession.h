#pragma once
// One run of the editor engine on the screen and keyboard it is given: the
// loop that reads a key, maps it to an Editor command and redraws.
#include <cstddef>
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/editor/EditContext.h"
#include "runtime/editor/Editor.h"
#include "runtime/editor/StatusLine.h"
#include "runtime/terminal/KeyEvent.h"

namespace vorn {

// How a text's character set is chosen when the run receives it (see
// chooseCharset): the set for ASCII alone, and whether the PC set is forced.
struct CharsetDefaults {
  CharsetKind plain = CharsetKind::pc;
  bool forcePc = false;
};

struct EditArguments {
  Text title;
  Text fileName;
  Text helpFileName;
  CharsetDefaults charsets;
};

class EditSession {
 public:
  EditSession(const EditContext& context, const Text& text, TextOffset cursor, EditArguments arguments);

  int run(const Text& message);  // the end code: 0 F10, 1 Esc
  Text text() const { return editor_.text(); }

 private:
  std::optional<int> handle(const KeyEvent& e);
  std::optional<int> handleCharacter(std::uint8_t ch);
  void handleControl(std::uint8_t ch);
  void handleExtended(const KeyEvent& e);
  bool handleMovement(const KeyEvent& e);
  void handleMouse(const KeyEvent& e);
  void handlePaste(const KeyEvent& e);
  void typeKey(std::uint8_t pcByte, char32_t codePoint);
  void typeUnmappable(char32_t codePoint);
  void switchCharacterSet();
  void undoOrRedo(bool undo);
  bool inUtf8() const;
  static Text answerInUtf8(const Text& answer, bool utf8);
  Text inTextCharacters(const Text& utf8) const;  // a search or replace text as the text's bytes
  Rect textArea() const;
  void draw();

  // Search, replace, go to line and help (EditSessionSearch.cpp).
  std::optional<Text> askSearchText(const Text& header, const Text& label);
  void find();
  void findNext();
  void replace();
  enum class ReplaceAnswer { yes, no, all, stop };
  ReplaceAnswer askReplace();
  void gotoLine();
  void help();

  EditContext context_;
  Editor editor_;
  EditArguments arguments_;
  StatusLine status_;
  Text message_;
  Text searchText_;
  bool matchCase_ = false;
};

}  // namespace vorn
