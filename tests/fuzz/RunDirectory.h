#pragma once
// A fuzz target's scratch directory: made on first use, removed with all in it
// when the process exits.
#include <string>

#include "tests/support/TempDir.h"

namespace vorn::fuzz {

inline const std::string& runDirectory() {
  static const test::TempDir directory;
  return directory.path();
}

}  // namespace vorn::fuzz
