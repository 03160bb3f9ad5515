/*
 * Checks how the UTF-8 and PC character sets divide a text buffer into characters, and what they
 * report about each one: its end, width, glyph and whether it belongs to a word. The step tests
 * walk each text in both directions and then ask about every byte position, so next, previous and
 * isBoundary must agree with one list. Further tables cover encoding typed characters, searching,
 * and choosing a set from the bytes of a text. Positions are byte offsets throughout, while widths
 * are screen columns.
 */
#include "runtime/engine/CharacterSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

// The character boundaries of a whole text, walked forwards.
std::vector<std::size_t> stepsForward(const CharacterSet& set, const TextBuffer& text) {
  std::vector<std::size_t> steps;
  // Records the end of each character and not the start at 0, so an empty text gives an empty
  // list. The loop ends only because next moves p ahead each time.
  for (std::size_t p = 0; p < text.size();) steps.push_back(p = set.next(text, p));
  return steps;
}

std::vector<std::size_t> stepsBackward(const CharacterSet& set, const TextBuffer& text) {
  std::vector<std::size_t> steps;
  // Notes p before stepping back and inserts it at the front, so the list comes out ascending and
  // can be compared directly with that of stepsForward: the text's size is in it, 0 is not.
  for (std::size_t p = text.size(); p > 0;) steps.insert(steps.begin(), p), p = set.previous(text, p);
  return steps;
}

// A run of `count` combining acute accents, U+0301, with no letter before them. Each takes two
// bytes, so "a" + marks(40) ends at offset 81.
std::string marks(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "\xCC\x81";
  return s;
}

// `count` flags of Germany: a run of regional indicators, each pair one flag.
std::string flags(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
  return s;
}

// The two lists run in parallel: entry i gives the end offset and the columns of character i,
// which starts where entry i - 1 ends, or at 0 for the first.
struct StepCase {
  const char* what;
  std::string text;
  std::vector<std::size_t> boundaries;  // after each character
  std::vector<int> widths;              // of each character
};

TEST(Utf8Characters, StepsByWhatAReaderSeesAsOneCharacterAndKnowsItsWidth) {
  // In the second case ü and ß take two bytes each, so the ends are 1, 2, 4, 6 and 7. The run of
  // five flags is hardest backwards: the indicators pair up from the start of the run, so a step
  // back from 40 has to land on 32 and never between two flags.
  const std::vector<StepCase> cases = {
      {"ASCII", "ab", {1, 2}, {1, 1}},
      {"accented letters", "Gr\xC3\xBC\xC3\x9F" "e", {1, 2, 4, 6, 7}, {1, 1, 1, 1, 1}},
      {"a combining accent joins", "e\xCC\x81x", {3, 4}, {1, 1}},
      {"CJK is two columns", "\xE6\xBC\xA2" "a", {3, 4}, {2, 1}},
      {"an emoji with a skin-tone modifier", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" "a", {8, 9}, {2, 1}},
      {"a flag is one character of two columns", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA" "a", {8, 9}, {2, 1}},
      {"two flags are two", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", {8, 16}, {2, 2}},
      {"a run of flags pairs from its start", flags(5), {8, 16, 24, 32, 40}, {2, 2, 2, 2, 2}},
      {"a spacing vowel sign takes a column of its own", "\xE0\xA4\xB9\xE0\xA4\xBF" "a", {6, 7}, {2, 1}},  // हि
      {"vowel and final jamo join the leading one", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8" "a", {9, 10}, {2, 1}},
      {"an invalid byte is a character of its own", "a\xFF\xC3", {1, 2, 3}, {1, 1, 1}},
      {"a line feed is never joined", "e\n\xCC\x81", {1, 2, 4}, {1, 1, 1}},
      {"a long run of marks stays with its letter", "a" + marks(40) + "b", {81, 82}, {1, 1}},
  };
  const CharacterSet& set = utf8Characters();
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextBuffer text(c.text, 2);
    EXPECT_EQ(stepsForward(set, text), c.boundaries);
    EXPECT_EQ(stepsBackward(set, text), c.boundaries);
    std::vector<int> widths;
    std::size_t start = 0;
    for (std::size_t end : c.boundaries) widths.push_back(set.glyph(text, start, end).width), start = end;
    EXPECT_EQ(widths, c.widths);
    for (std::size_t p = 0; p <= text.size(); ++p) {
      // Position 0 is a boundary although the lists leave it out. Every offset inside a character
      // must be refused, such as 1 and 2 in an e with its combining accent.
      bool listed = p == 0 || std::find(c.boundaries.begin(), c.boundaries.end(), p) != c.boundaries.end();
      EXPECT_EQ(set.isBoundary(text, p), listed) << "at " << p;
    }
  }
}

TEST(Utf8Characters, ShowsEachCharacterAsOneScalarComposedWherePossible) {
  const CharacterSet& set = utf8Characters();
  struct GlyphCase {
    std::string text;
    Glyph glyph;
  };
  // The values are shown, pcByte, width and control. With pcByte set, shown is a PC byte,
  // otherwise a Unicode scalar; é is 0xE9 with pcByte false, because the PC byte 0xE9 is a
  // different glyph.
  const std::vector<GlyphCase> cases = {
      {"a", {U'a', true, 1, false}},
      {"\xC3\xA9", {U'\u00E9', false, 1, false}},
      {"e\xCC\x81", {U'\u00E9', false, 1, false}},            // composed
      {"\xE6\xBC\xA2", {U'\u6F22', false, 2, false}},
      {"\x01", {1, true, 1, true}},                           // a control byte: its PC glyph, set apart
      {"\xFF", {0xFF, true, 1, true}},                        // no UTF-8: the same
      {"\xCC\x81", {standInGlyph, true, 1, false}},           // a mark with nothing to join
  };
  for (const GlyphCase& c : cases) {
    TextBuffer text(c.text);
    Glyph g = set.glyph(text, 0, set.next(text, 0));
    EXPECT_EQ(g.shown, c.glyph.shown) << c.text;
    EXPECT_EQ(g.pcByte, c.glyph.pcByte) << c.text;
    EXPECT_EQ(g.width, c.glyph.width) << c.text;
    EXPECT_EQ(g.control, c.glyph.control) << c.text;
  }
  // Seven bytes but four columns: one for a, two for the CJK character and one for e with its
  // accent.
  TextBuffer line("a\xE6\xBC\xA2" "e\xCC\x81");
  EXPECT_EQ(set.columnsOf(line, 0, line.size()), 4u);
}

TEST(CharacterSets, TellWordCharactersApart) {
  struct WordCase {
    const CharacterSet& set;
    std::string character;
    bool word;
  };
  // Byte 0x81 is ü in the PC set and so a letter there; in UTF-8 the same letter is the pair C3
  // BC.
  const std::vector<WordCase> cases = {
      {utf8Characters(), "a", true},           {utf8Characters(), "_", true},
      {utf8Characters(), "7", true},           {utf8Characters(), "\xC3\xBC", true},
      {utf8Characters(), "\xD0\x96", true},    {utf8Characters(), "\xE6\xBC\xA2", true},
      {utf8Characters(), " ", false},          {utf8Characters(), "-", false},
      {utf8Characters(), "\xE2\x82\xAC", false},  // the euro sign
      {utf8Characters(), "\xE2\x80\x93", false},  // a dash
      {pcCharacters(), "a", true},             {pcCharacters(), "\x81", true},
      {pcCharacters(), "-", false},
  };
  for (const WordCase& c : cases) {
    TextBuffer text(c.character);
    EXPECT_EQ(c.set.isWordCharacter(text, 0), c.word) << c.set.name() << " " << c.character;
  }
}

TEST(PcCharacters, EveryByteIsOneCharacterOfOneColumn) {
  const CharacterSet& set = pcCharacters();
  // As UTF-8 this would be two characters, ü and an accented e; the PC set never joins bytes, so
  // it counts five.
  TextBuffer text("\xC3\xBC" "e\xCC\x81");
  EXPECT_EQ(stepsForward(set, text), (std::vector<std::size_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(set.columnsOf(text, 0, text.size()), 5u);
  Glyph g = set.glyph(text, 0, 1);
  EXPECT_EQ(g.shown, 0xC3u);
  EXPECT_TRUE(g.pcByte);
  EXPECT_EQ(set.encode(U'\u00E9'), Text("\x82"));  // é in the PC set
  EXPECT_EQ(set.encode(U'\u20AC'), std::nullopt);  // the euro sign is not in it
}

TEST(Utf8Characters, WritesTypedCharactersAsUtf8) {
  const CharacterSet& set = utf8Characters();
  EXPECT_EQ(set.encode(U'\u00E9'), Text("\xC3\xA9"));
  EXPECT_EQ(set.encode(U'\u20AC'), Text("\xE2\x82\xAC"));
  // A surrogate has no UTF-8 form. It is refused here, unlike in appendUtf8, which writes U+FFFD
  // for it.
  EXPECT_EQ(set.encode(0xD800), std::nullopt);
}

TEST(Utf8Characters, FindFoldsCaseAndNeverMatchesInsideACharacter) {
  struct FindCase {
    std::string text;
    std::string pattern;
    bool matchCase;
    std::optional<std::size_t> start;
    // Compared only when a match is expected, so the rows without a start leave it at 0.
    std::size_t end = 0;
  };
  // The end is measured in the text, not by the pattern's length: the five-byte pattern with ß
  // matches six bytes of GROẞ, whose capital takes three. All three forms of sigma fold together,
  // so a final ς finds Σ.
  const std::vector<FindCase> cases = {
      {"\xC3\x9C" "ber", "\xC3\xBC" "ber", false, 0, 5},        // Über
      {"x \xC3\x9C" "BER", "\xC3\xBC" "ber", false, 2, 7},      // ÜBER
      {"\xC3\x9C" "ber", "\xC3\xBC" "ber", true, std::nullopt},
      // Simple folding: one character to one.
      {"STRASSE", "stra\xC3\x9F" "e", false, std::nullopt},    // ß is not ss
      {"Ma\xC3\x9F", "ss", false, std::nullopt},
      {"GRO\xE1\xBA\x9E", "gro\xC3\x9F", false, 0, 6},        // ẞ and ß
      {"gro\xC3\x9F", "GRO\xE1\xBA\x9E", false, 0, 5},
      {"\xC4\xB0stanbul", "istanbul", false, std::nullopt},  // İ folds to nothing else
      {"Istanbul", "\xC4\xB1stanbul", false, std::nullopt},  // nor does dotless ı
      {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82", false, 0, 10},  // ΣΟΦΟΣ, σοφος
      {"\xEF\xAC\x81le", "file", false, std::nullopt},      // the ligature ﬁ is one character
      {"e\xCC\x81 e", "e", false, 4, 5},                        // not the e under the accent
      {"e\xCC\x81 e", "e", true, 4, 5},
      {"\xE6\xBC\xA2\xE5\xAD\x97", "\xE5\xAD\x97", true, 3, 6},
  };
  for (const FindCase& c : cases) {
    TextBuffer text(c.text);
    std::optional<TextMatch> m = utf8Characters().find(text, c.pattern, 0, c.matchCase);
    // A mismatch has to stop the test here, since reading *c.start below is undefined when no
    // start was expected.
    ASSERT_EQ(m.has_value(), c.start.has_value()) << c.text << " / " << c.pattern;
    if (!m) continue;
    EXPECT_EQ(m->start, *c.start) << c.text;
    EXPECT_EQ(m->end, c.end) << c.text;
  }
}

TEST(CharsetChoice, FollowsTheBytesAndTheDefault) {
  struct ChoiceCase {
    std::string text;
    CharsetKind plainDefault;
    bool forcePc;
    CharsetKind chosen;
  };
  // forcePc outranks the bytes. Without it, one invalid byte makes the whole text PC, valid
  // characters beyond ASCII make it UTF-8, and only a text of plain ASCII or no bytes takes the
  // default.
  const std::vector<ChoiceCase> cases = {
      {"K\xC3\xB6ln", CharsetKind::pc, false, CharsetKind::utf8},
      {"K\x94ln", CharsetKind::utf8, false, CharsetKind::pc},     // a PC byte that is no UTF-8
      {"K\xC3\xB6ln \xFF", CharsetKind::utf8, false, CharsetKind::pc},
      {"plain", CharsetKind::pc, false, CharsetKind::pc},
      {"plain", CharsetKind::utf8, false, CharsetKind::utf8},
      {"", CharsetKind::utf8, false, CharsetKind::utf8},
      {"K\xC3\xB6ln", CharsetKind::utf8, true, CharsetKind::pc},
  };
  for (const ChoiceCase& c : cases) EXPECT_EQ(chooseCharset(c.text, c.plainDefault, c.forcePc), c.chosen) << c.text;
  EXPECT_TRUE(isValidUtf8(TextBuffer("\xE2\x82\xAC", 1)));
  EXPECT_FALSE(isValidUtf8(TextBuffer("\xE2\x82", 1)));
  EXPECT_FALSE(isValidUtf8(TextBuffer("\xED\xA0\x80", 1)));  // a surrogate
  struct AroundCase {
    std::string text;
    std::size_t from, to;
    bool valid;
  };
  // The range marks what an edit touched, and is empty after a removal. Only its surroundings
  // count, so the 0xFF at offset 0 does not spoil the range 4 to 5. In the last case the byte at 1
  // completes F0 A5 9F 8F, which leaves BD at offset 4 stray: the check must look beyond the end
  // of the range.
  const std::vector<AroundCase> around = {
      {"a\xC3\xA9" "b", 1, 3, true},
      {"a\xC3" "b", 2, 2, false},           // the tail of é taken away
      {"a\xF0\x9F", 3, 3, false},          // cut short at the end
      {"\xA9" "ab", 0, 0, false},           // a tail without its start
      {"\xFF ok \xC3\xA9", 4, 5, true},   // far from the bad byte
      {"\xF0\xA5\x9F\x8F\xBD", 1, 2, false},  // a byte put back joins a character, leaving a tail stray
  };
  for (const AroundCase& c : around)
    EXPECT_EQ(isValidUtf8Around(TextBuffer(c.text, 1), c.from, c.to), c.valid) << c.text;
}

}  // namespace
}  // namespace vorn
