#include "vorned/Startup.h"

#include <optional>

#include "vorned/CutSaveQuestion.h"
#include "vorned/Editing.h"
#include "vorned/Menu.h"
#include "runtime/services/Services.h"

namespace vorn {

namespace {

// No name on the command line: nothing to open; the message and a key wait.
bool reportMissingArgument() {
  writeText("\n\nA filename, existing or not, must be given on the command line.");
  writeText("\nStrike any key to continue.");
  return readChar().has_value();
}

// The file exists: edit it, read whole. Unread when it cannot be read (the
// missing-file menu follows); once the editing window is open and the file
// read to its end the editor's outcome is final. The editing window opens
// on the file's start: a long file shows while the rest is read, and a read
// that fails there removes the window again, as if it had failed at once.
EditingOutcome editExistingFile(const Text& givenName, const Text& accessName) {
  Result<FileTextStart> start = readFileTextStart(accessName);
  if (!start.ok()) return EditingOutcome::unread;
  openEditWindow();
  EditingOutcome edited = runEditorOnFile(std::move(*start), givenName, accessName);
  if (edited == EditingOutcome::unread) removeWindow();
  return edited;
}

}  // namespace

void editorMain() {
  pollKeyboard();
  clearWindow();
  setWindowAttribute(7);
  Text givenName = toUpperCase(commandLine());
  openNamedFile(givenName);
}

bool openNamedFile(const Text& givenName) {
  // The menu may name another file, or the same one again: each is the next
  // pass here, not a deeper call.
  Text name = givenName;
  for (;;) {
    pollKeyboard();
    Text accessName = stripLeadingBlanks(name);
    if (accessName.empty()) return reportMissingArgument();
    settleCutSaves(accessName);
    EditingOutcome edited = editExistingFile(name, accessName);
    if (edited != EditingOutcome::unread) return edited == EditingOutcome::completed;
    MenuOutcome outcome = showMissingFileMenu(name);
    if (!outcome.openName) return outcome.succeeded;
    name = std::move(*outcome.openName);
  }
}

}  // namespace vorn
