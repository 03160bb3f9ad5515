#include "runtime/editor/EditText.h"

#include <utility>

#include "runtime/core/ProgramStop.h"
#include "runtime/editor/EditSession.h"

namespace vorn {

namespace {

std::function<void(const Text&, bool)>& interruptHook() {
  static std::function<void(const Text&, bool)> hook;
  return hook;
}

bool stopsTheProgramFromOutside(const ProgramStop& stop) {
  return stop.reason == ProgramStop::Reason::signal || stop.reason == ProgramStop::Reason::inputClosed;
}

}  // namespace

void setEditInterruptHook(std::function<void(const Text& text, bool changed)> hook) {
  interruptHook() = std::move(hook);
}

EditResult editText(const Text& text, const Text& title, const Text& fileName, const Text& message,
                    std::size_t cursorOffset, const Text& helpFileName) {
  EditSession session(text, cursorOffset, EditArguments{title, fileName, helpFileName});
  try {
    int endCode = session.run(message);
    return EditResult{session.text(), endCode};
  } catch (const ProgramStop& stop) {
    if (stopsTheProgramFromOutside(stop) && interruptHook()) {
      Text now = session.text();
      interruptHook()(now, now != text);
    }
    throw;
  }
}

}  // namespace vorn
