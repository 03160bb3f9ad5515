/*
 * Checks that directoryOf and baseName split a path at its last slash.
 */
#include "runtime/host/HostPath.h"

#include <gtest/gtest.h>

namespace vorn::host {
namespace {

// Without a slash the directory is "."; a slash at the very start stays as "/", and a trailing
// slash leaves the name empty.
TEST(HostPath, SplitAtTheLastSlash) {
  const struct {
    const char* path;
    const char* directory;
    const char* name;
  } cases[] = {
      {"/d/REPORT.TXT", "/d", "REPORT.TXT"}, {"a/b/c", "a/b", "c"}, {"/vorned", "/", "vorned"},
      {"REPORT.TXT", ".", "REPORT.TXT"},     {"dir/", "dir", ""},   {"", ".", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(directoryOf(c.path), c.directory) << c.path;
    EXPECT_EQ(baseName(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace vorn::host
