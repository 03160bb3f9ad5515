#include "runtime/editor/EditText.h"

#include "runtime/core/ProgramStop.h"
#include "runtime/editor/EditSession.h"
#include "runtime/services/Platform.h"

namespace vorn {

namespace {

// The help file: in the directory current at start, then beside the program
// (the build tree), then in the installed share folder.
std::vector<std::string> helpDirectories(const Platform& p) {
  return {p.startDirectory, p.programDirectory, p.programDirectory + "/../share/vorned"};
}

}  // namespace

EditResult editText(const Text& text, const Text& title, const Text& fileName, const Text& message,
                    std::size_t cursorOffset, const Text& helpFileName, const InterruptHook& onInterrupt) {
  EditState state;
  return editText(state, text, title, fileName, message, cursorOffset, helpFileName, EditHooks{onInterrupt, {}});
}

EditResult editText(EditState& state, const Text& text, const Text& title, const Text& fileName,
                    const Text& message, std::size_t cursorOffset, const Text& helpFileName,
                    const EditHooks& hooks) {
  Platform& p = platform();
  EditContext context{p.screen, p.keyboard, p.terminal, helpDirectories(p)};
  Editor& editor = state.editorFor(text, TextOffset(cursorOffset));
  EditSession session(context, editor, state.search, EditArguments{title, fileName, helpFileName}, hooks.save);
  try {
    int endCode = session.run(message);
    return EditResult{session.text(), endCode};
  } catch (const ProgramStop& stop) {
    if (stopsFromOutside(stop) && hooks.onInterrupt) hooks.onInterrupt(session.text());
    throw;
  }
}

}  // namespace vorn
