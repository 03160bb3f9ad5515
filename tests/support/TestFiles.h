#pragma once
// Whole files as bytes, for setting up a test and checking what it left.
#include <string>
#include <string_view>

namespace vorn::test {

// Writes `bytes` to `path`, replacing it; false when not all of it was written.
bool writeFile(const std::string& path, std::string_view bytes);
// The bytes of `path`; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace vorn::test
