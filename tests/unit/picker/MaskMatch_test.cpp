/*
 * Runs matchesMask over a table of names and DOS-style masks, with the expected answer beside each
 * pair. EXPECT_EQ lets the loop go on after a mismatch, and the message prints the name and mask
 * that failed.
 */
#include "runtime/picker/MaskMatch.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct MaskCase {
  const char* name;
  const char* mask;
  bool matches;
};

TEST(MaskMatch, DosWildcards) {
  // In code page 437, 0x82 and 0x90 are the small and capital e with an acute accent, so that row
  // needs case folding beyond ASCII. The rows with many stars can be matched in many ways, and the
  // last of them must still end in false.
  const MaskCase cases[] = {
      {"REPORT.TXT", "*.*", true},
      {"README", "*.*", true},  // no dot, still every name
      {"archive.tar.gz", "*.*", true},
      {"README", "*", true},
      {"a.b", "*", true},
      {"report.txt", "*.TXT", true},  // either case
      {"REPORT.TXT", "report.txt", true},
      {"report.txt.bak", "*.txt", false},
      {"archive.tar.gz", "*.gz", true},
      {"archive.tar.gz", "*.tar", false},
      {"archive.tar.gz", "*.tar.*", true},
      {"notes", "*.txt", false},
      {"notes", "notes.*", true},
      {"notesx", "notes.*", false},
      {"a1.c", "a?.c", true},
      {"a.c", "a?.c", false},  // ? takes exactly one character
      {"a12.c", "a?.c", false},
      {"x.c", "???", true},
      {"abc", "*.", true},  // bare dot: no extension
      {"abc.d", "*.", false},
      {"aXbXc", "*X*X*", true},
      {"aaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*b", true},
      {"aaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*b", false},
      {"\x82t\x82.txt", "\x90T\x90.*", true},  // accented letters in either case
      {"", "*", true},
      {"a", "", false},
  };
  for (const MaskCase& c : cases)
    EXPECT_EQ(matchesMask(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
}

}  // namespace
}  // namespace vorn
