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

// The file exists: edit it, read whole. Nothing when it cannot be read (the
// missing-file menu follows); once the editing window is open and the file
// read to its end the editor's outcome is final. The editing window opens
// on the file's start: a long file shows while the rest is read, and a read
// that fails there removes the window again, as if it had failed at once.
std::optional<bool> editExistingFile(const Text& givenName, const Text& accessName) {
  std::optional<FileTextStart> start = readFileTextStart(accessName);
  if (!start) return std::nullopt;
  openEditWindow();
  std::optional<bool> edited = runEditorOnFile(std::move(*start), givenName, accessName);
  if (!edited) removeWindow();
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
    if (std::optional<bool> edited = editExistingFile(name, accessName)) return *edited;
    MenuOutcome outcome = showMissingFileMenu(name);
    if (!outcome.openName) return outcome.succeeded;
    name = std::move(*outcome.openName);
  }
}

}  // namespace vorn
