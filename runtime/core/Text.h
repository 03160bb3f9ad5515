#pragma once
// A text is a string of code page 437 bytes. Inside the programs lines end in a
// line feed alone; CR LF exists only at the file and printer edge.
#include <string>
#include <string_view>

namespace vorn {

using Text = std::string;

}  // namespace vorn
