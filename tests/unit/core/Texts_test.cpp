/*
 * Checks the text helpers for capitals, leading blanks, single characters and line breaking,
 * mostly through tables of inputs and expected results. Capitals depend on the string as a whole:
 * valid UTF-8 has only its ASCII letters raised, while other bytes are taken as PC text, accented
 * letters included.
 */
#include "runtime/core/Texts.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Texts, ToUpperCaseTakesLettersAndAccentedLettersToCapitals) {
  struct Case {
    Text in, out;
  };
  const Case cases[] = {
      {"", ""},
      {" report.txt", " REPORT.TXT"},
      {"aZ09 \t{}@`~_-", "AZ09 \t{}@`~_-"},
      {"\x82\x84\x81\x87\xA4\x86\x91\x94", "\x90\x8E\x9A\x80\xA5\x8F\x92\x99"},  // é ä ü ç ñ å æ ö
      {"\x85\xA0", "AA"},                                                        // à á: no capitals of their own
      {"\x90\xB3\xDB", "\x90\xB3\xDB"},
  };
  for (const Case& c : cases) EXPECT_EQ(toUpperCase(c.in), c.out) << c.in;
}

TEST(Texts, ToUpperCaseOfUtf8TakesOnlyAsciiLetters) {
  struct Case {
    Text in, out;
  };
  const Case cases[] = {
      {"\xE6\xBC\xA2\xE5\xAD\x97.txt", "\xE6\xBC\xA2\xE5\xAD\x97.TXT"},  // 漢字.txt
      {"r\xC3\xA9sum\xC3\xA9.txt", "R\xC3\xA9SUM\xC3\xA9.TXT"},            // résumé.txt
      {"caf\xC3\xA9 \x82", "CAF\xC3\xA9 \x90"},  // one byte no part of UTF-8: a PC text, its ├⌐ kept
  };
  for (const Case& c : cases) EXPECT_EQ(toUpperCase(c.in), c.out) << c.in;
}

TEST(Texts, StripLeadingBlanksRemovesCode32Only) {
  struct Case {
    Text in, out;
  };
  const Case cases[] = {
      {"", ""},           {"   ", ""},          {" REPORT.TXT", "REPORT.TXT"},
      {"   A B ", "A B "}, {"\tA", "\tA"},      {" \t A", "\t A"},
  };
  for (const Case& c : cases) EXPECT_EQ(stripLeadingBlanks(c.in), c.out) << '"' << c.in << '"';
}

TEST(Texts, CharToString) {
  EXPECT_EQ(charToString('q'), "q");
  // A NUL must give a text of length one; a plain literal would end at the NUL and compare as
  // empty.
  EXPECT_EQ(charToString('\0'), Text(1, '\0'));
}

TEST(Texts, BreakAtBlanksKeepsWordsWhole) {
  struct Case {
    std::string_view text;
    std::size_t width;
    std::vector<Text> lines;
  };
  // The one blank at a break is dropped, even where it would fit: width 8 still gives "one two".
  // Of two blanks the first stays, as in "one ". A word longer than the width is cut, so ten
  // letters at width 4 give pieces of 4, 4 and 2.
  for (const Case& c : {
           Case{"", 5, {""}},
           Case{"short", 5, {"short"}},
           Case{"one two three", 7, {"one two", "three"}},
           Case{"one two three", 8, {"one two", "three"}},
           Case{"one  two", 4, {"one ", "two"}},
           Case{"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
           Case{" lead", 3, {" le", "ad"}},
       }) {
    EXPECT_EQ(breakAtBlanks(c.text, c.width), c.lines) << c.text << " at " << c.width;
  }
}

}  // namespace
}  // namespace vorn
