#include "editor/SaveFailure.h"

#include "editor/MessageWindow.h"

namespace vorn {

void reportSaveFailure(const Text& name, const std::string& reason) {
  // A blank row above and below the message, one between it and the request.
  showMessageWindow("Save Error", {"", "  Cannot save the text as", "  " + shownName(name),
                                   "  " + (reason.empty() ? Text("The file could not be written.") : reason),
                                   "", "  Press any key to continue editing."});
}

}  // namespace vorn
