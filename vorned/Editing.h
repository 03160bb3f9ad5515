#pragma once
// One editor run on a text in the editing window, and what follows it: a
// save under a typed or the default name, the quit confirmation, or another
// run of the editor.
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/engine/EndCode.h"
#include "runtime/engine/HandedText.h"
#include "runtime/services/CommandOptions.h"
#include "runtime/services/Services.h"

namespace vorn {

// How an editor run ended for the program.
enum class Finish {
  completed,  // saved or quit: the program ends
  failed,     // nothing took up a failure: the program ends quietly
  resume,     // the editor runs again on the text
};

// How editing a file ended for the program.
enum class EditingOutcome {
  completed,  // saved or quit
  failed,     // nothing took up a failure: the program ends quietly
  unread,     // the file could not be read: nothing was edited
};

// Window 5 over rows 0 to 23; the editor runs in it.
void openEditWindow();
// Runs the editor until the user saves or quits; resuming is the next pass
// of its loop, not a deeper call. `origin` tells what the text was read from:
// a save under the save name asks before it loses anything the file holds
// beyond the text.
bool runEditor(Text text, const Text& headerName, const Text& saveName, const FileOrigin& origin);
// The same on a file of which only the start may be read yet: the editor
// shows that start and reads the rest before the first key. Unread when the
// rest could not be read: nothing was edited, and the text is no use. The
// first run starts at `start` (a line and column), a resumed one at the
// text's start.
EditingOutcome runEditorOnFile(FileTextStart file, const Text& headerName, const Text& saveName,
                               std::optional<LineColumn> start = std::nullopt);
// After a run: the save (the text's lines ending as `lineEnds` says), the
// quit warning, or the editor again.
Finish finishEditing(EndCode endCode, TextParts text, LineEnds lineEnds, const Text& saveName,
                     const FileOrigin& origin);
// Window 3 and its "Filename:" prompt.
void openSaveWindow(const Text& header);

// The arguments of an editor run.
struct EditorRun {
  HandedText text;
  Text headerName;
  Text saveName;
};
// The run after a resume: the text as it was (moved in once the keyboard was
// polled), the save name as the last run's header shows it (without the
// leading blanks a name given on the command line may have).
EditorRun resumeEditing(HandedText&& text, const EditorRun& last);

}  // namespace vorn
