#include "runtime/editor/EditText.h"

#include <new>

#include "runtime/core/ProgramStop.h"
#include "runtime/editor/EditSession.h"
#include "runtime/host/CrashCopy.h"
#include "runtime/services/Platform.h"

namespace vorn {

namespace {

// The help file: in the directory current at start, then beside the program
// (the build tree), then in the installed share folder.
std::vector<std::string> helpDirectories(const Platform& p) {
  return {p.startDirectory, p.programDirectory, p.programDirectory + "/../share/vorned"};
}

// While the session runs, a crash copy is written from its buffer when the
// history says the text changed (both only read memory).
class CrashSourceScope {
 public:
  explicit CrashSourceScope(const Editor& editor) {
    host::setCrashSource({[](const void* owner) { return static_cast<const Editor*>(owner)->buffer().parts(); },
                          [](const void* owner) { return static_cast<const Editor*>(owner)->changed(); },
                          &editor});
  }
  ~CrashSourceScope() { host::setCrashSource({}); }
  CrashSourceScope(const CrashSourceScope&) = delete;
  CrashSourceScope& operator=(const CrashSourceScope&) = delete;
};

}  // namespace

EditResult editText(Text text, const Text& title, const Text& fileName, const Text& message,
                    std::size_t cursorOffset, const Text& helpFileName, const InterruptHook& onInterrupt) {
  EditState state;
  return editText(state, std::move(text), title, fileName, message, cursorOffset, helpFileName,
                  EditHooks{onInterrupt, {}});
}

EditResult editText(EditState& state, Text text, const Text& title, const Text& fileName,
                    const Text& message, std::size_t cursorOffset, const Text& helpFileName,
                    const EditHooks& hooks) {
  Platform& p = platform();
  EditContext context{p.screen, p.keyboard, p.terminal, helpDirectories(p)};
  Editor& editor = state.editorFor(std::move(text), TextOffset(cursorOffset));
  EditSession session(context, editor, state.search, EditArguments{title, fileName, helpFileName}, hooks.save);
  CrashSourceScope crashSource(editor);
  try {
    int endCode = session.run(message);
    bool changed = editor.differsFromDisk();
    return EditResult{state.releaseText(), endCode, changed};
  } catch (const ProgramStop& stop) {
    if (stopsFromOutside(stop) && hooks.onInterrupt) hooks.onInterrupt(editor.buffer().parts(), editor.differsFromDisk());
    throw;
  } catch (const std::bad_alloc&) {
    // Without a copy: the text is the user's work, and memory is short.
    if (hooks.onInterrupt) hooks.onInterrupt(editor.buffer().parts(), editor.differsFromDisk());
    raiseRuntimeError(outOfMemory);
  }
}

}  // namespace vorn
