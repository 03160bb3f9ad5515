/*
 * Words the warnings about text that a save would lose: a question before a file is replaced, and
 * a status line message for a text cut at a Ctrl-Z. Both take the byte count from the file's
 * origin and format it the same way.
 */
#include "vorned/ReplaceQuestion.h"

#include <optional>
#include <string>

#include "vorned/MessageWindow.h"
#include "runtime/services/Services.h"

namespace vorn {

namespace {

// 1234567 as "1,234,567".
Text withThousands(std::uint64_t count) {
  Text digits = std::to_string(count);
  // Going from the right keeps the positions still to come valid: 1234567 gets a comma at 4, then
  // at 1; 999 gets none.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

Text bytes(std::uint64_t count) { return withThousands(count) + (count == 1 ? " byte" : " bytes"); }

}  // namespace

bool confirmReplace(const Text& name, ReplaceRisk risk, const FileOrigin& asRead) {
  Text header = "File Changed";
  Text why = "was changed by another program since it was read.";
  if (risk == ReplaceRisk::unread) {
    header = "File Exists";
    why = "exists, and the text was not read from it.";
  } else if (risk == ReplaceRisk::cutAtCtrlZ) {
    header = "Text Cut Short";
    why = "has " + bytes(asRead.bytesAfterCtrlZ) + " after a Ctrl-Z that the text lacks.";
  }
  std::optional<char> key =
      showMessageWindow(header, {"", "  " + shownName(name), "  " + why, "", "  Replace it? (Y/N)"});
  // No key counts as a no, like any key but Y or y.
  return key && toUpperCase(charToString(*key)) == "Y";
}

Text ctrlZMessage(const FileOrigin& origin) {
  std::uint64_t after = origin.bytesAfterCtrlZ;
  if (after == 0) return "";
  return " The text ends at a Ctrl-Z: " + bytes(after) + (after == 1 ? " after it is" : " after it are") +
         " not shown";
}

}  // namespace vorn
