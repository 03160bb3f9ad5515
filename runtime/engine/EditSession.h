#pragma once
// One run of the editor engine on the screen and keyboard it is given: the
// loop that reads a key, maps it to a command of the text model or its view
// and redraws.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/engine/EditContext.h"
#include "runtime/engine/EditHooks.h"
#include "runtime/engine/EditState.h"
#include "runtime/engine/EditorView.h"
#include "runtime/engine/EndCode.h"
#include "runtime/engine/TextModel.h"
#include "runtime/engine/StatusLine.h"
#include "runtime/screen/WindowRedraw.h"
#include "runtime/services/CommandOptions.h"
#include "runtime/terminal/KeyEvent.h"

namespace vorn {

struct EditArguments {
  Text title;
  Text fileName;
  Text helpFileName;
  // Where the cursor starts, by line and column (see startOffset).
  std::optional<LineColumn> start;
};

class EditSession {
 public:
  // Works on `editor`, `search` and `place`, which outlive the run: the view
  // starts at `place`, and a run ended by a key leaves there where it stood.
  EditSession(const EditContext& context, TextModel& editor, SearchTerms& search, ViewPlace& place,
              EditArguments arguments, SaveHook save);

  // With `readRest` the editor holds a text's start: it is shown, then the
  // rest read before the first key (see ReadRestHook). A text held as pieces
  // is read on while no key waits; `fileRead` is called once that reading
  // ends, and gives the message to show.
  EndCode run(const Text& message, const std::function<std::optional<Text>()>& readRest = {},
              const std::function<Text()>& fileRead = {});

 private:
  std::optional<EndCode> handle(const KeyEvent& e);
  std::optional<EndCode> handleCharacter(std::uint8_t ch);
  void handleControl(std::uint8_t ch);
  void handleExtended(const KeyEvent& e);
  bool handleMovement(const KeyEvent& e);
  void handleMouse(const KeyEvent& e);
  void dragBeyond(const KeyEvent& e, const Rect& rows, WindowPos cell);
  void handlePaste(const KeyEvent& e);
  void typeKey(std::uint8_t pcByte, char32_t codePoint);
  void typeUnmappable(char32_t codePoint);
  void switchCharacterSet();
  void switchLineEnds();
  void undoOrRedo(bool undo);
  bool inUtf8() const;
  void searchTermsInTextSet();
  void save();
  void repaint();
  Rect textArea() const;
  void layOut();
  void draw();
  std::optional<KeyEvent> nextKey();
  // A little more of a text held as pieces read, and what that brought told.
  bool readAhead();
  // Reads on until `enough` (or the file's end); the status line shows how
  // far, and a key stops the wait (it is the next key then): whether the
  // wait ran its course.
  bool readUntil(const std::function<bool()>& enough);
  bool readToEnd() {
    return readUntil([] { return false; });
  }
  // A save needs the whole text: false, and the status line says so, while
  // the file is still being read.
  bool readForSave();
  void noteTextState();
  // The cursor to the start position; a text held as pieces is read up to
  // its line first, as far as the wait runs.
  void goToStart();

  // Search, replace, go to line and help (EditSessionSearch.cpp).
  std::optional<Text> askSearchText(const Text& header, const Text& label);
  void find();
  void findNext();
  void findPrevious();
  void replace();
  enum class ReplaceAnswer { yes, no, all, stop };
  ReplaceAnswer askReplace();
  void gotoLine();
  void help();

  EditContext context_;
  TextModel& editor_;
  SearchTerms& search_;
  ViewPlace& keptPlace_;
  EditArguments arguments_;
  SaveHook save_;
  StatusLine status_;
  Text message_;
  // The last drag report beyond the text rows that scrolled, while no other event came.
  std::optional<KeyEvent> heldDrag_;
  std::deque<KeyEvent> keptKeys_;  // typed during a wait, the last one stopping it
  std::function<Text()> fileRead_;
  std::chrono::steady_clock::time_point started_;
  bool toldStopped_ = false;
  bool toldLost_ = false;
  EditorView view_;  // after context_ and editor_, which it is built from
  WindowRedraw redraw_;  // after view_, which it lays out
};

}  // namespace vorn
