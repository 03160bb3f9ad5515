#include "vorned/Startup.h"

#include <limits>
#include <optional>

#include "vorned/CutSaveQuestion.h"
#include "vorned/Editing.h"
#include "vorned/Menu.h"
#include "runtime/services/Services.h"

namespace vorn {

namespace {

// No name on the command line: nothing to open; the message and a key wait.
ProgramOutcome reportMissingArgument() {
  writeText("\n\nA filename, existing or not, must be given on the command line.");
  writeText("\nStrike any key to continue.");
  readChar();
  return ProgramOutcome::nothingDone;
}

// The file exists: edit it, read whole. Unread when it cannot be read (the
// missing-file menu follows); once the editing window is open and the file
// read to its end the editor's outcome is final. The editing window opens
// on the file's start: a long file shows while the rest is read, and a read
// that fails there removes the window again, as if it had failed at once.
// A start position needs the whole text: its line may lie beyond the start
// (a text held as pieces the editor reads up to that line).
EditingOutcome editExistingFile(const Text& headerName, const Text& accessName, std::optional<LineColumn> start) {
  Result<FileTextStart> file =
      readFileTextStart(accessName, start ? std::numeric_limits<std::size_t>::max() : startBytes);
  if (!file.ok()) return EditingOutcome::unread;
  openEditWindow();
  EditingOutcome edited = runEditorOnFile(std::move(*file), headerName, accessName, start);
  if (edited == EditingOutcome::unread) removeWindow();
  return edited;
}

ProgramOutcome workDone(bool completed) { return completed ? ProgramOutcome::done : ProgramOutcome::nothingDone; }

}  // namespace

ProgramOutcome editorMain() {
  pollKeyboard();
  clearWindow();
  setWindowAttribute(7);
  return openNamedFile(commandLine(), startPosition());
}

ProgramOutcome openNamedFile(const Text& givenName, std::optional<LineColumn> start) {
  // The menu may name another file, or the same one again: each is the next
  // pass here, not a deeper call.
  Text name = givenName;
  for (;;) {
    pollKeyboard();
    Text accessName = stripLeadingBlanks(name);
    if (accessName.empty()) return reportMissingArgument();
    settleCutSaves(accessName);
    EditingOutcome edited = editExistingFile(toUpperCase(name), accessName, start);
    if (edited != EditingOutcome::unread) return workDone(edited == EditingOutcome::completed);
    MenuOutcome outcome = showMissingFileMenu(name);
    if (!outcome.openName) return workDone(outcome.succeeded);
    name = std::move(*outcome.openName);
  }
}

}  // namespace vorn
