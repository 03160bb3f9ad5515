/*
 * Checks which full paths buildPickedPath offers for a directory and a file name, and in what
 * order.
 */
#include "vorned/PickedPath.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct PickedPathCase {
  Text directory;
  std::vector<Text> candidates;
};

TEST(PickedPath, CandidatesInOrder) {
  // A drive root or an empty directory gives one candidate. Otherwise the name is joined with an
  // added backslash first, then without one, even if the directory already ends in a backslash:
  // "work\" gives "work\\NOTES.TXT" before "work\NOTES.TXT".
  const PickedPathCase cases[] = {
      {"", {"NOTES.TXT"}},
      {"C:\\", {"C:\\NOTES.TXT"}},
      {"c:\\", {"c:\\NOTES.TXT"}},
      {"a:\\", {"a:\\NOTES.TXT"}},
      {"G:\\", {"G:\\NOTES.TXT"}},
      {"C:\\WORK", {"C:\\WORK\\NOTES.TXT", "C:\\WORKNOTES.TXT"}},
      {"work\\", {"work\\\\NOTES.TXT", "work\\NOTES.TXT"}},
      // Not roots: a letter after g, no backslash, blanks around, a slash.
      {"H:\\", {"H:\\\\NOTES.TXT", "H:\\NOTES.TXT"}},
      {"h:\\", {"h:\\\\NOTES.TXT", "h:\\NOTES.TXT"}},
      {"C:", {"C:\\NOTES.TXT", "C:NOTES.TXT"}},
      {" C:\\", {" C:\\\\NOTES.TXT", " C:\\NOTES.TXT"}},
      {"C:\\ ", {"C:\\ \\NOTES.TXT", "C:\\ NOTES.TXT"}},
      {"C:/", {"C:/\\NOTES.TXT", "C:/NOTES.TXT"}},
      {" ", {" \\NOTES.TXT", " NOTES.TXT"}},
  };
  for (const PickedPathCase& c : cases) {
    EXPECT_EQ(buildPickedPath(c.directory, "NOTES.TXT"), c.candidates) << '"' << c.directory << '"';
  }
}

}  // namespace
}  // namespace vorn
