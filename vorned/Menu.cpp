#include "vorned/Menu.h"

#include <vector>

#include "vorned/CutSaveQuestion.h"
#include "vorned/Editing.h"
#include "vorned/PickedPath.h"
#include "runtime/picker/PickFile.h"
#include "runtime/services/Services.h"

namespace vorn {

namespace {

MenuOutcome ended(bool succeeded) { return {succeeded, std::nullopt}; }
MenuOutcome openAgain(Text givenName) { return {true, std::move(givenName)}; }

// Choice 1: an empty text under the given name; nothing is on disk until saved.
MenuOutcome createNewFile(const Text& givenName) {
  Text accessName = stripLeadingBlanks(givenName);
  openEditWindow();
  // Read from no file: a file found under the name when it is saved (made
  // since, or there but unreadable now) is not replaced without a question.
  return ended(runEditor("", toUpperCase(givenName), accessName, FileOrigin{}));
}

// Choice 2: another name, used as typed and shown in upper case like the
// command line's.
MenuOutcome enterNewFilename() {
  writeText("\n\n");
  writeText("         Enter new filename: ");
  std::optional<Text> typedName = readLine();
  if (!typedName) return ended(false);
  return openAgain(*typedName);
}

// Choice 3: a file picked from a listing, read under the first candidate path
// that works; once the editing window is open that path is final.
MenuOutcome selectFromDirectory() {
  writeText("\n\n         Enter directory or <ENTER> for default: ");
  std::optional<Text> directory = readLine();
  if (!directory) return ended(false);
  std::optional<Text> pickedName = pickFile(*directory, "*.*");
  if (!pickedName) return ended(false);
  clearWindow();
  for (const Text& path : buildPickedPath(*directory, *pickedName)) {
    settleCutSaves(path);
    if (Result<FileText> read = readFileText(path); read.ok()) {
      openEditWindow();
      return ended(runEditor(std::move(read->text), path, path, read->origin));
    }
  }
  return ended(false);
}

}  // namespace

MenuOutcome showMissingFileMenu(const Text& givenName) {
  pollKeyboard();
  clearWindow();
  Text upperName = toUpperCase(givenName);
  writeText("\n\nCannot find file named ");
  writeName(upperName);
  writeText("\n\n");
  writeText("         1. Create a new file called ");
  writeName(upperName);
  writeText("\n");
  writeText("         2. Enter a new filename\n");
  writeText("         3. View directory/select file\n");
  writeText("         4. Exit editor\n\n");
  writeText("         Selection? ");
  std::optional<char> key = readChar();
  if (!key) return ended(false);
  return handleMenuChoice(*key, givenName);
}

MenuOutcome handleMenuChoice(char key, const Text& givenName) {
  pollKeyboard();
  switch (key) {
    case '1': return createNewFile(givenName);
    case '2': return enterNewFilename();
    case '3': return selectFromDirectory();
    case '4': return ended(false);  // nothing was worked on
    default: return openAgain(givenName);  // the zero of an extended key too
  }
}

}  // namespace vorn
