#include <gtest/gtest.h>

#include "runtime/core/Utf8Locale.h"
#include "runtime/host/HostNames.h"
#include "tests/support/InDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn::host {
namespace {

// Before main: the locale is decided once, at the first call.
const bool utf8Set = (::setenv("LC_ALL", "C.UTF-8", 1), true);

using test::InDirectory;
using test::TempDir;
using test::writeFile;

TEST(HostPathUtf8, NamesCrossAsUtf8AndMatchAccentedLetters) {
  ASSERT_TRUE(utf8Locale());
  TempDir dir;
  InDirectory inDir(dir.path());
  writeFile(dir / "caf\xC3\xA9.txt", "");  // "café.txt" on disk
  struct Case {
    std::string name;  // code page 437
    std::string path;  // UTF-8
  } cases[] = {
      {"CAF\x90.TXT", "caf\xC3\xA9.txt"},  // É matches é
      {"caf\x82.txt", "caf\xC3\xA9.txt"},  // exact, after conversion
      {"NEU\x90.TXT", "NEU\xC3\x89.TXT"},  // a new name, converted as given
  };
  for (const Case& c : cases) EXPECT_EQ(hostPath(c.name), c.path);
}

}  // namespace
}  // namespace vorn::host
