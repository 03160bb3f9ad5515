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
  writeFile(dir / "readme", "");
  writeFile(dir / "README", "");
  writeFile(dir / "old\xFF.txt", "");      // no UTF-8
  struct Case {
    std::string name;  // code page 437, or UTF-8 where it is valid UTF-8
    std::string path;  // UTF-8
  } cases[] = {
      {"CAF\x90.TXT", "caf\xC3\xA9.txt"},               // É matches é
      {"caf\x82.txt", "caf\xC3\xA9.txt"},               // exact, after conversion
      {"NEU\x90.TXT", "NEU\xC3\x89.TXT"},               // a new name, converted as given
      {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},           // UTF-8: as it is
      {"CAF\xC3\x89.TXT", "caf\xC3\xA9.txt"},           // UTF-8 É matches é too
      {"readme", "readme"},                             // the exact name first
      {"README", "README"},
      {"ReadMe", "README"},                             // else the first sorted
      {"\xE6\xBC\xA2\xE5\xAD\x97.txt", "\xE6\xBC\xA2\xE5\xAD\x97.txt"},  // 漢字.txt, new: as given
      {"line\nfeed.txt", "line\nfeed.txt"},             // UTF-8 too: no glyph for the line feed
      {"OLD\xFF.TXT", "old\xFF.txt"},                   // the entry's bytes by its letters
  };
  for (const Case& c : cases) EXPECT_EQ(hostPath(c.name), c.path) << testing::PrintToString(c.name);
}

TEST(HostPathUtf8, PrintJobTitlesAreUtf8) {
  EXPECT_EQ(utf8Name("R\xC3\xA9SUM\xC3\xA9"), "R\xC3\xA9SUM\xC3\xA9");
  EXPECT_EQ(utf8Name("R\x90SUM\x90"), "R\xC3\x89SUM\xC3\x89");
}

}  // namespace
}  // namespace vorn::host
