/*
 * Turns a line-end setting into its form and back; the name is upper-cased first, so "crLf"
 * matches too.
 */
#include "runtime/core/LineEnds.h"

#include "runtime/core/Texts.h"

namespace vorn {

std::optional<LineEnds> lineEndsNamed(std::string_view name) {
  Text upper = toUpperCase(name);
  if (upper == "LF") return LineEnds::lf;
  if (upper == "CRLF") return LineEnds::crlf;
  return std::nullopt;
}

std::string_view lineEndsName(LineEnds form) { return form == LineEnds::lf ? "LF" : "CRLF"; }

}  // namespace vorn
