/*
 * Clears what interrupted saves of a file left, then asks about each cut save returned which text
 * the file is to hold; an answer is carried out before the next question.
 */
#include "vorned/CutSaveQuestion.h"

#include <optional>

#include "vorned/MessageWindow.h"
#include "vorned/SaveFailure.h"
#include "runtime/services/CutSave.h"
#include "runtime/services/Services.h"

namespace vorn {

namespace {

// The text the user chose for the file; nothing to keep it as it is.
std::optional<CutSaveText> askWhichText(const Text& name) {
  std::optional<char> key = showMessageWindow(
      "Save Cut Short", {"", "  " + shownName(name), "  holds part of the new text and part of the old:",
                         "  its save was cut short. Both texts are kept whole.", "",
                         "  O  Put the old text back", "  N  Put the new text in",
                         "  K  Keep the file as it is; ask again next time"});
  // A failed key read becomes an empty answer, which ends in nullopt just as K does.
  Text answer = key ? toUpperCase(charToString(*key)) : "";
  if (answer == "O") return CutSaveText::oldText;
  if (answer == "N") return CutSaveText::newText;
  return std::nullopt;
}

}  // namespace

void settleCutSaves(const Text& accessName) {
  for (const CutSave& save : clearSaveLeftovers(accessName)) {
    std::optional<CutSaveText> text = askWhichText(accessName);
    if (!text) continue;
    // A failure is only reported: the loop goes on, and the caller learns nothing of it.
    if (Status done = finishCutSave(save, *text); !done.ok()) reportSaveFailure(accessName, done.reason());
  }
}

}  // namespace vorn
