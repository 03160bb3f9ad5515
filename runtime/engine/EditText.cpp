#include "runtime/engine/EditText.h"

#include <cstdlib>
#include <new>
#include <string_view>

#include "runtime/core/LineEnds.h"
#include "runtime/core/ProgramStop.h"
#include "runtime/core/Utf8Locale.h"
#include "runtime/engine/EditSession.h"
#include "runtime/services/EmergencyCopy.h"
#include "runtime/services/Platform.h"

namespace vorn {

namespace {

// The help file: in the directory current at start, then beside the program
// (the build tree), then in the installed share folder.
std::vector<std::string> helpDirectories(const Platform& p) {
  return {p.startDirectory, p.programDirectory, p.programDirectory + "/../share/vorned"};
}

// VORN_CHARSET=utf-8 gives ASCII texts the UTF-8 set, VORN_CHARSET=pc gives
// every text the PC set; unset (or anything else), ASCII texts get the set of
// the user's locale: UTF-8 where its character set is UTF-8, the PC set
// otherwise.
CharsetDefaults charsetDefaults(const char* setting) {
  std::string_view name = setting ? setting : "";
  if (name == "utf-8" || name == "UTF-8" || name == "utf8") return {CharsetKind::utf8, false};
  if (name == "pc" || name == "PC") return {CharsetKind::pc, true};
  return {utf8Locale() ? CharsetKind::utf8 : CharsetKind::pc, false};
}

// VORN_LINE_ENDS=lf or crlf: the line ends of a text whose file has none.
std::optional<LineEnds> plainLineEnds() {
  const char* setting = std::getenv("VORN_LINE_ENDS");
  return setting ? lineEndsNamed(setting) : std::nullopt;
}

// While the session runs, a crash copy is written from its buffer, in its
// line ends, when the history says the text changed (each only reads memory).
class CrashSourceScope {
 public:
  explicit CrashSourceScope(const TextModel& editor) {
    crashCopyFrom({[](const void* owner) { return static_cast<const TextModel*>(owner)->buffer().parts(); },
                   [](const void* owner) { return static_cast<const TextModel*>(owner)->changed(); }, &editor,
                   [](const void* owner) { return static_cast<const TextModel*>(owner)->lineEnds(); }});
  }
  ~CrashSourceScope() { crashCopyFrom({}); }
  CrashSourceScope(const CrashSourceScope&) = delete;
  CrashSourceScope& operator=(const CrashSourceScope&) = delete;
};

}  // namespace

EditResult editText(Text text, const Text& title, const Text& fileName, const Text& message,
                    std::size_t cursorOffset, const Text& helpFileName, const InterruptHook& onInterrupt) {
  EditState state;
  KeptEditResult kept = editText(state, HandedText(std::move(text)), title, fileName, message, cursorOffset,
                                 helpFileName, EditHooks{onInterrupt, {}, {}, {}});
  return EditResult{std::move(kept.text).release(), kept.endCode, kept.changed, kept.lineEnds};
}

KeptEditResult editText(EditState& state, HandedText text, const Text& title, const Text& fileName,
                        const Text& message, std::size_t cursorOffset, const Text& helpFileName,
                        const EditHooks& hooks, std::optional<LineColumn> start) {
  Platform& p = platform();
  EditContext context{p.screen, p.keyboard, p.terminal, helpDirectories(p), nameCharset()};
  TextModel& editor = state.editorFor(std::move(text), TextOffset(cursorOffset),
                                      charsetDefaults(std::getenv("VORN_CHARSET")), plainLineEnds());
  EditSession session(context, editor, state.search, state.viewPlace(),
                      EditArguments{title, fileName, helpFileName, start}, hooks.save);
  CrashSourceScope crashSource(editor);
  // The text as it stands, to the program's hook for a stopped run.
  auto handOver = [&] {
    if (hooks.onInterrupt) hooks.onInterrupt(editor.buffer().parts(), editor.lineEnds(), editor.differsFromDisk());
  };
  try {
    std::function<std::optional<Text>()> readRest;
    if (hooks.readRest) readRest = [&] { return state.readRest(hooks.readRest); };
    std::function<Text()> fileRead;
    if (editor.buffer().pieceTable()) fileRead = [&] { return state.fileRead(hooks.fileRead); };
    EndCode endCode = session.run(message, readRest, fileRead);
    bool changed = editor.differsFromDisk();
    LineEnds lineEnds = editor.lineEnds();
    return KeptEditResult{state.releaseText(), endCode, changed, lineEnds};
  } catch (const ProgramStop& stop) {
    if (stopsFromOutside(stop)) handOver();
    throw;
  } catch (const std::bad_alloc&) {
    // Without a copy: the text is the user's work, and memory is short.
    handOver();
    raiseRuntimeError(outOfMemory);
  }
}

}  // namespace vorn
