#pragma once
// Host paths: one split at its last slash (the directory an entry lies in,
// and the entry's own name), and the directory current now.
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/core/Status.h"

namespace vorn::host {

// Where the entry's name begins in `path`: after the last slash, 0 when there
// is none. What comes before it is the directory with its slash.
std::size_t nameStart(std::string_view path);

// The entry's name: the part after the last slash, the whole path without one.
std::string baseName(std::string_view path);

// The directory the entry lies in: "." for a path without a slash, "/" for an
// entry of the root.
std::string directoryOf(std::string_view path);

// The current directory as an absolute path.
Result<std::string> currentDirectory();

}  // namespace vorn::host
