#include "vorned/Editing.h"

#include <optional>
#include <string>

#include "vorned/BlankAnswer.h"
#include "vorned/EmergencySave.h"
#include "vorned/ReplaceQuestion.h"
#include "vorned/SaveFailure.h"
#include "runtime/engine/EditText.h"
#include "runtime/services/SaveText.h"
#include "runtime/services/Services.h"

namespace vorn {

namespace {

constexpr int editWindow = 5;
constexpr int saveWindow = 3;
constexpr int quitWindow = 4;

// Removes the editing window and clears the screen: the program ends.
Finish endProgram() {
  removeWindow();
  clearWindow();
  return Finish::completed;
}

// The save steps after the answer was accepted (window 5 current again). A
// save that cannot be carried out is reported and the text edited further,
// so that it can be saved under another name.
Finish saveAndEnd(const Text& name, TextParts text, LineEnds lineEnds) {
  SaveOutcome saved = saveText(name, text, lineEnds);
  if (saved.status.ok()) return endProgram();
  reportSaveFailure(name, saved.status.reason());
  return Finish::resume;
}

// F10, first choice: save under the name typed at the prompt. Nothing when
// the user gave no name (Esc, Ctrl-Z, a blank answer); window 3 is then still
// open.
std::optional<Finish> saveUnderTypedName(TextParts text, LineEnds lineEnds) {
  openSaveWindow("Save Option");
  std::optional<Text> typedName = readLine();
  if (!typedName || isBlankAnswer(*typedName)) return std::nullopt;
  removeWindow();
  return saveAndEnd(*typedName, text, lineEnds);
}

// The save under the name the text came from, F10's without a typed name
// and Ctrl-S's alike. When it would lose what another program wrote, or what
// followed a Ctrl-Z, only a Y replaces the file; a save that cannot be
// carried out is reported. The file as written, or nothing when the text
// was not saved.
std::optional<FileOrigin> saveUnderItsName(TextParts text, LineEnds lineEnds, const Text& saveName,
                                           const FileOrigin& asRead) {
  SaveOutcome saved = saveText(saveName, text, lineEnds, &asRead);
  if (saved.risk != ReplaceRisk::none) {
    if (!confirmReplace(saveName, saved.risk, asRead)) return std::nullopt;
    saved = saveText(saveName, text, lineEnds);
  }
  if (!saved.status.ok()) {
    reportSaveFailure(saveName, saved.status.reason());
    return std::nullopt;
  }
  return saved.saved;
}

// F10 without a typed name: the save under the save name, then the end.
Finish saveUnderSaveName(TextParts text, LineEnds lineEnds, const Text& saveName, const FileOrigin& origin) {
  removeWindow();
  return saveUnderItsName(text, lineEnds, saveName, origin) ? endProgram() : Finish::resume;
}

// Esc: the warning; true when the user confirmed with q or Q.
bool confirmQuit() {
  openWindow(quitWindow, 15, 15, "", 10, 15, 8, 50);
  writeText("\n      WARNING -- ANY CHANGES WILL BE LOST!");
  writeText("\n\n           Press Q to quit editing or");
  writeText("\n        ANY OTHER KEY to resume editing.");
  std::optional<char> key = readChar();
  // An extended key is one key: its second code must not answer a later question.
  if (key && *key == 0) readChar();
  if (!key || toUpperCase(charToString(*key)) != "Q") return false;
  removeWindow();
  return true;
}

// Esc, then any other key: back from the warning to the editor, which runs
// again.
Finish resumeAfterWarning() {
  removeWindow();
  return Finish::resume;
}

}  // namespace

void openEditWindow() {
  pollKeyboard();
  openWindow(editWindow, 7, 15, "", 0, 0, 24, 80);
}

void openSaveWindow(const Text& header) {
  pollKeyboard();
  openWindow(saveWindow, 15, 15, header, 10, 15, 5, 50);
  writeText("\n  Filename: ");
}

EditorRun resumeEditing(HandedText&& text, const EditorRun& last) {
  pollKeyboard();
  // Removing the warning left window 5 current; it is not opened again.
  return {std::move(text), stripLeadingBlanks(last.headerName), last.saveName};
}

Finish finishEditing(EndCode endCode, TextParts text, LineEnds lineEnds, const Text& saveName,
                     const FileOrigin& origin) {
  pollKeyboard();
  if (endCode == EndCode::save) {
    namePrintout(toUpperCase(saveName));  // a save to PRN or LPT1 prints under it, as shown
    if (std::optional<Finish> saved = saveUnderTypedName(text, lineEnds)) return *saved;
    return saveUnderSaveName(text, lineEnds, saveName, origin);
  }
  if (endCode == EndCode::quit) {
    if (confirmQuit()) return endProgram();
    return resumeAfterWarning();
  }
  return Finish::failed;
}

bool runEditor(Text text, const Text& headerName, const Text& saveName, const FileOrigin& origin) {
  FileTextStart read{FileText{std::move(text), origin}, FileRest(), nullptr};
  return runEditorOnFile(std::move(read), headerName, saveName) == EditingOutcome::completed;
}

EditingOutcome runEditorOnFile(FileTextStart file, const Text& headerName, const Text& saveName,
                               std::optional<LineColumn> start) {
  pollKeyboard();
  // One copy of the text at a time: it moves into the editor and back. A
  // file too long to read whole goes in as pieces over it.
  EditorRun run{file.source ? HandedText(std::move(file.source))
                            : HandedText(std::move(file.read.text), file.read.origin.lineEnds),
                headerName, saveName};
  // A hang-up or termination, in the editor or in the windows after it,
  // keeps a text that differs from the one loaded.
  UnsavedTextKeeper keeper(saveName);
  // What the file under the save name is now: as read, then as Ctrl-S wrote it.
  FileOrigin onDisk = file.read.origin;
  // What the engine keeps from one run to the next: history, clipboard,
  // modes, mark, the last search.
  EditState engine;
  EditHooks hooks;
  hooks.onInterrupt = [&keeper](TextParts now, LineEnds lineEnds, bool changed) {
    keeper.keep(now, lineEnds, changed);
  };
  // Ctrl-S; a stop from outside meanwhile is the engine's, which keeps the text.
  hooks.save = [&](TextParts now, LineEnds lineEnds) {
    namePrintout(toUpperCase(run.saveName));
    std::optional<FileOrigin> written = saveUnderItsName(now, lineEnds, run.saveName, onDisk);
    if (!written) return false;
    onDisk = *written;
    return true;
  };
  // Only the first run says that the file went on after a Ctrl-Z, once
  // that is known: at once, or when the rest is read.
  Text message;
  if (file.rest.pending()) {
    hooks.readRest = [&](Text& text) -> std::optional<RestOfText> {
      if (!file.rest.readOnto(text, onDisk).ok()) return std::nullopt;
      return RestOfText{ctrlZMessage(onDisk), onDisk.lineEnds};
    };
  } else {
    message = ctrlZMessage(onDisk);
  }
  hooks.fileRead = [&](std::uint64_t bytesAfterCtrlZ, std::optional<LineEnds> lineEnds) {
    onDisk.bytesAfterCtrlZ = bytesAfterCtrlZ;
    onDisk.lineEnds = lineEnds;
    return ctrlZMessage(onDisk);
  };
  for (;;) {
    KeptEditResult edited =
        editText(engine, std::move(run.text), "VORN Editor", run.headerName, message, 0, "vorned.hlp", hooks, start);
    if (edited.endCode == EndCode::unread) return EditingOutcome::unread;
    keeper.runEnded(edited.changed, edited.lineEnds);
    message.clear();
    start.reset();
    hooks.readRest = {};
    TextParts text = edited.text.parts();
    Finish finish = keeper.around(
        text, [&] { return finishEditing(edited.endCode, text, edited.lineEnds, run.saveName, onDisk); });
    if (finish == Finish::completed) return EditingOutcome::completed;
    if (finish == Finish::failed) return EditingOutcome::failed;
    // Moved only after the poll in resumeEditing, which may stop the program.
    run = keeper.around(text, [&] { return resumeEditing(std::move(edited.text), run); });
  }
}

}  // namespace vorn
