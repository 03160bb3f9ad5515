#include "vorned/SaveFailure.h"

#include "vorned/MessageWindow.h"
#include "runtime/services/Services.h"

namespace vorn {

void reportSaveFailure(const Text& name, const std::string& reason) {
  // A blank row above and below the message, one between it and the request;
  // the reason in lines broken between words.
  std::vector<Text> lines = {"", "  Cannot save the text as", "  " + shownName(name)};
  for (const Text& line : breakAtBlanks(reason.empty() ? "The file could not be written." : reason,
                                        messageLineWidth - 2))
    lines.push_back("  " + line);
  lines.insert(lines.end(), {"", "  Press any key to continue editing."});
  showMessageWindow("Save Error", lines);
}

}  // namespace vorn
