#include "runtime/services/SaveText.h"

#include <gtest/gtest.h>

#include "runtime/services/Platform.h"
#include "runtime/terminal/MemoryTerminal.h"
#include "tests/support/InDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

struct OnPlatform {
  MemoryTerminal terminal;
  Platform platform{terminal, {}, "/", "/"};
  PlatformScope scope{platform};
};

// With the file as read the text is written, and the outcome is the file as
// written (the next save under the name goes without a question); with a
// risk nothing is written; without the origin it is written whatever is there.
// Each line ends in the form asked for.
TEST(SaveText, ChecksTheFileAsReadOnlyWhenGivenIt) {
  OnPlatform on;
  TempDir dir;
  test::InDirectory inDir(dir.path());
  writeFile("A.TXT", "old\r\n");
  Result<FileText> read = readFileText("a.txt");
  ASSERT_TRUE(read.ok());

  SaveOutcome first = saveText("a.txt", "new\n", LineEnds::crlf, &read->origin);
  EXPECT_TRUE(first.status.ok());
  EXPECT_EQ(first.risk, ReplaceRisk::none);
  EXPECT_EQ(readFile("A.TXT"), "new\r\n");

  SaveOutcome refused = saveText("a.txt", "newer\n", LineEnds::crlf, &read->origin);
  EXPECT_EQ(refused.risk, ReplaceRisk::changed);
  EXPECT_EQ(readFile("A.TXT"), "new\r\n");

  SaveOutcome again = saveText("a.txt", "newer\n", LineEnds::crlf, &first.saved);
  EXPECT_EQ(again.risk, ReplaceRisk::none);
  EXPECT_EQ(readFile("A.TXT"), "newer\r\n");

  EXPECT_EQ(saveText("a.txt", "as asked\n", LineEnds::lf).risk, ReplaceRisk::none);
  EXPECT_EQ(readFile("A.TXT"), "as asked\n");

  SaveOutcome failed = saveText("nodir/b.txt", "x", LineEnds::crlf, &read->origin);
  EXPECT_FALSE(failed.status.ok());
  EXPECT_EQ(failed.status.reason(), "No such file or directory");
}

}  // namespace
}  // namespace vorn
