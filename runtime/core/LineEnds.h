#pragma once
// How a text's lines end in its file: LF alone, or CR LF. Inside the programs
// a line ends in LF alone; the form is applied where the text is written to
// a file (devices always get CR LF: printers need it).
#include <optional>
#include <string_view>

namespace vorn {

enum class LineEnds { lf, crlf };

// The form VORN_LINE_ENDS names ("lf" or "crlf", in any case); nothing for
// anything else.
std::optional<LineEnds> lineEndsNamed(std::string_view name);

// "LF" or "CRLF", as the title line shows it.
std::string_view lineEndsName(LineEnds form);

}  // namespace vorn
