// The editor program on texts of each character set: UTF-8 shown and edited
// as characters, PC texts byte for byte as always, the choice and the switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

// The editor on REPORT.TXT holding `content`, in the locale `locale`.
struct CharsetEditing {
  explicit CharsetEditing(const std::string& content, std::vector<std::pair<std::string, std::string>> env = {},
                          const std::string& locale = "C.UTF-8")
      : session(launch(content, env, locale)) {
    EXPECT_TRUE(session.waitForText("VORN Editor"));
  }
  LaunchOptions launch(const std::string& content, const std::vector<std::pair<std::string, std::string>>& env,
                       const std::string& locale) {
    dir.write("REPORT.TXT", content);
    LaunchOptions options = editorOptions(dir, {.args = {"report.txt"}, .env = env});
    options.locale = locale;
    return options;
  }
  testing::AssertionResult saved(const std::string& expected) { return savedAs(session, dir, "REPORT.TXT", expected); }

  TempDir dir;
  PtySession session;
};

const std::string accented = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x93 \xE2\x82\xAC" "5";  // Grüße aus Köln – €5
// 漢字, e + combining acute, a thumbs-up with a skin tone, a flag, then x.
const std::string mixed = "\xE6\xBC\xA2\xE5\xAD\x97 e\xCC\x81 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA x";

TEST(VornedUtf8, ShowsTheCharactersAndSavesTypedOnesAsUtf8) {
  CharsetEditing e(accented + "\r\n" + mixed + "\r\n");
  EXPECT_TRUE(e.session.waitForText("\xE2\x94\x82" + accented + " ")) << e.session.screen();  // after the frame
  EXPECT_NE(e.session.row(1).find("UTF-8"), std::string::npos);
  EXPECT_NE(e.session.row(3).find("\xE6\xBC\xA2\xE5\xAD\x97 \xC3\xA9 \xF0\x9F\x91\x8D"), std::string::npos)
      << e.session.row(3);  // the accent composed; libvterm gives the modifier a cell of its own, which the blank covers
  e.session.type(keys::end + " \xC3\xA9");
  EXPECT_TRUE(e.session.waitForText("Col 22 "));
  EXPECT_TRUE(e.saved(accented + " \xC3\xA9\r\n" + mixed + "\r\n"));
}

TEST(VornedUtf8, ArrowsAndBackspaceStepOverWholeCharactersAndCountColumns) {
  CharsetEditing e(mixed + "\r\n");
  // 漢 字 _ é _ 👍🏽 _ : seven steps reach the flag's column, 11.
  for (int i = 0; i < 7; ++i) e.session.type(keys::right);
  EXPECT_TRUE(e.session.waitForText("Col 11 ")) << e.session.row(1);
  EXPECT_EQ(e.session.cursor(), std::make_pair(2, 11));
  e.session.type(keys::left + keys::backspace);  // the thumbs-up with its modifier
  EXPECT_TRUE(e.session.waitForText("Col 8 ")) << e.session.row(1);
  e.session.type(keys::left + keys::backspace);  // e and its accent
  EXPECT_TRUE(e.session.waitForText("Col 6 ")) << e.session.row(1);
  e.session.type(keys::right + keys::right + keys::del);  // the flag
  EXPECT_TRUE(e.session.waitForText("Col 8 "));
  EXPECT_TRUE(e.saved("\xE6\xBC\xA2\xE5\xAD\x97    x\r\n"));
}

TEST(VornedUtf8, FindIgnoresCaseAndReplaceKeepsTheFileUtf8) {
  CharsetEditing e("\xC3\x9C" "BER alles, \xC3\xBC" "ber K\xC3\xB6ln\r\n");
  e.session.type(keys::ctrl('F'));
  ASSERT_TRUE(typeWhenShown(e.session, "Find:", "\xC3\xBC" "ber" + keys::enter));  // über
  EXPECT_TRUE(e.session.waitForText("Col 5 ")) << e.session.row(1);  // after ÜBER
  e.session.type(keys::ctrl('R'));
  ASSERT_TRUE(typeWhenShown(e.session, "Replace:", "k\xC3\xB6ln" + keys::enter));
  ASSERT_TRUE(typeWhenShown(e.session, "With:", "K\xC3\xB8" "benhavn \xE6\xBC\xA2"));  // ø and 漢: not in the PC set
  EXPECT_TRUE(e.session.waitForText("With: K\xC3\xB8" "benhavn \xE6\xBC\xA2 "));
  e.session.type(keys::enter);
  ASSERT_TRUE(typeWhenShown(e.session, "Replace this one?", "y"));
  EXPECT_TRUE(e.session.waitForText("Replaced: 1"));
  EXPECT_TRUE(e.saved("\xC3\x9C" "BER alles, \xC3\xBC" "ber K\xC3\xB8" "benhavn \xE6\xBC\xA2\r\n"));
}

TEST(VornedUtf8, APasteKeepsItsCharactersAndLeavesOutWhatIsNoUtf8) {
  CharsetEditing e("K\xC3\xB6ln\r\n");
  e.session.type("\x1b[200~\xE6\xBC\xA2\xFF\xC3\x1b[201~");
  EXPECT_TRUE(e.session.waitForText("2 pasted bytes that are not UTF-8 were left out"));
  EXPECT_TRUE(e.saved("\xE6\xBC\xA2K\xC3\xB6ln\r\n"));
}

// Letters with marks no single character composes (Hebrew points,
// Devanagari and Thai vowel signs, a dot above q), an emoji sequence joined
// by ZWJs, a flag.
struct WholeLine {
  std::string text;
  std::size_t columns;
};
const std::vector<WholeLine> wholeCharacters = {
    {"\xD7\xA9\xD6\xB8\xD7\x81\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D", 4},                  // שָׁלוֹם
    {"\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87", 4},  // नमस्ते
    {"\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88\xE0\xB8\x99\xE0\xB8\xB5\xE0\xB9\x88", 2},  // ที่นี่
    {"q\xCC\x87", 1},                                                                  // q̇
};
const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // 👨‍👩‍👧
const std::string frenchFlag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";                                     // 🇫🇷
const std::string frame = "\xE2\x94\x82";                                                               // │

TEST(VornedUtf8, EveryCharacterShowsWhole) {
  std::string content;
  for (const WholeLine& line : wholeCharacters) content += line.text + "\r\n";
  content += family + " " + frenchFlag + " x\r\n";
  CharsetEditing e(content);
  for (std::size_t i = 0; i < wholeCharacters.size(); ++i) {
    int row = 2 + static_cast<int>(i);
    const WholeLine& line = wholeCharacters[i];
    EXPECT_TRUE(e.session.waitForRow(row, frame + line.text + std::string(78 - line.columns, ' ') + frame))
        << e.session.screen();
  }
  // libvterm gives each part of the sequence cells of its own, which the
  // characters after it cover: every code point went out.
  EXPECT_NE(e.session.output().find(family), std::string::npos);
  EXPECT_NE(e.session.output().find(frenchFlag), std::string::npos);
  EXPECT_EQ(cellAt(e.session, 6, 7), U'x') << e.session.row(6);
  EXPECT_EQ(cellAt(e.session, 6, 79), U'\u2502') << e.session.row(6);
}

// Characters newer than the C library's width table (a shaking face, a
// wireless sign) and a vowel jamo on its own, which utf8proc and the
// terminal measure differently: each shows as stand-ins of its width in
// swapped colours, and no row shifts, typed into or not.
TEST(VornedUtf8, ACharacterMeasuredDifferentlyShowsAsStandInsAndShiftsNothing) {
  CharsetEditing e("A\xF0\x9F\xAB\xA8" "B\r\nA\xE1\x85\xA1" "B\r\nA\xF0\x9F\x9B\x9C" "B\r\n");
  e.session.type(keys::home + keys::right + keys::right + "xyz");
  EXPECT_TRUE(e.session.waitForText("Col 7 ")) << e.session.row(1);
  struct Row {
    int row;
    std::string shown;
  };
  for (const Row& r : std::vector<Row>{{2, "A??xyzB"}, {3, "A?B"}, {4, "A??B"}}) {
    EXPECT_TRUE(e.session.waitForRow(r.row, frame + r.shown + std::string(78 - r.shown.size(), ' ') + frame))
        << e.session.screen();
    EXPECT_NE(e.session.colours(r.row, 2).background, e.session.colours(r.row, 1).background);
  }
  EXPECT_TRUE(e.saved("A\xF0\x9F\xAB\xA8xyzB\r\nA\xE1\x85\xA1" "B\r\nA\xF0\x9F\x9B\x9C" "B\r\n"));
}

TEST(VornedPcText, BytesOfTheUpperHalfComeBackUnchanged) {
  std::string bytes;
  for (int b = 128; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  CharsetEditing e(bytes + "\r\n");
  EXPECT_TRUE(e.session.waitForText("PC-437"));
  e.session.type(keys::end + "x" + keys::backspace + keys::left + keys::left + "\xC3\xA9");  // é is byte 130
  EXPECT_TRUE(e.session.waitForText("Col 128 "));
  EXPECT_TRUE(e.saved(bytes.substr(0, 126) + "\x82" + bytes.substr(126) + "\r\n"));
}

TEST(VornedPcText, ACharacterThePcSetLacksIsRefused) {
  CharsetEditing e("K\x94ln\r\n");
  e.session.type("\xE2\x82\xAC");  // €
  EXPECT_TRUE(e.session.waitForText("Character not in the code page"));
  e.session.type(keys::f2);
  EXPECT_TRUE(e.session.waitForText("Not valid UTF-8"));
  EXPECT_NE(e.session.row(1).find("PC-437"), std::string::npos);
  EXPECT_TRUE(e.saved("K\x94ln\r\n"));
}

// The default set is the locale's (the PC set in a byte locale) unless
// VORN_CHARSET says.
TEST(VornedAsciiText, TakesTheDefaultSetAndSwitchesWithF2) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> env;
    const char* locale;
    bool switched;
    const char* shown;
    std::string saved;
  };
  const std::vector<Case> cases = {
      {"PC in a byte locale", {}, "C", false, "PC-437", "plain\r\n"},  // € refused
      {"UTF-8 in a UTF-8 locale", {}, "C.UTF-8", false, "UTF-8", "\xE2\x82\xAC" "plain\r\n"},
      {"UTF-8 by the variable", {{"VORN_CHARSET", "utf-8"}}, "C", false, "UTF-8", "\xE2\x82\xAC" "plain\r\n"},
      {"PC in a byte locale, switched", {}, "C", true, "UTF-8", "\xE2\x82\xAC" "plain\r\n"},
      {"UTF-8 by the variable, switched", {{"VORN_CHARSET", "utf-8"}}, "C", true, "PC-437", "plain\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharsetEditing e("plain\r\n", c.env, c.locale);
    if (c.switched) e.session.type(keys::f2);
    EXPECT_TRUE(e.session.waitForText(c.shown));
    e.session.type("\xE2\x82\xAC");
    EXPECT_TRUE(e.saved(c.saved));
  }
}

TEST(VornedUtf8Text, VornCharsetPcForcesThePcSet) {
  CharsetEditing e(accented + "\r\n", {{"VORN_CHARSET", "pc"}});
  EXPECT_TRUE(e.session.waitForText("PC-437"));
  EXPECT_TRUE(e.session.waitForText("Gr\xE2\x94\x9C\xE2\x95\x9D"));  // ü's two bytes as PC glyphs: ├╝
  EXPECT_TRUE(e.saved(accented + "\r\n"));
}

// A file long enough to show before it is read whole, whose start alone
// would be taken for the other set: the picture is the whole text's, and
// the text is saved as read.
TEST(VornedLongText, TheSetIsChosenForTheWholeText) {
  std::string lines;
  while (lines.size() < 600'000) lines += "plain line\r\n";
  struct Case {
    const char* what;
    std::string content;
    const char* set;
    std::string keys;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"UTF-8 only after the start", lines + accented + "\r\n", "UTF-8", keys::ctrlEnd + keys::up, accented + " "},
      {"no UTF-8 after the start", accented + "\r\n" + lines + "\xFF\r\n", "PC-437", "",
       "Gr\xE2\x94\x9C\xE2\x95\x9D"},  // ü's two bytes as PC glyphs: ├╝
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharsetEditing e(c.content);
    e.session.type(c.keys);
    EXPECT_TRUE(e.session.waitForText(c.shown)) << e.session.screen();
    EXPECT_NE(e.session.row(1).find(c.set), std::string::npos) << e.session.row(1);
    EXPECT_TRUE(e.saved(c.content));
  }
}

// A terminal of the C or POSIX locale gets no byte above 0x7F from either
// program: frames and PC glyphs come as ASCII stand-ins, a character it
// cannot show as "?" (in each of its columns).
TEST(PlainTerminals, FramesAndGlyphsComeAsAsciiStandIns) {
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    std::string locale;
    std::vector<std::pair<int, std::string>> rows;  // row, its text up to the trailing blanks
  };
  const std::string frameTop = "+" + std::string(78, '-') + "+";
  auto textRow = [](const std::string& text) { return "|" + text + std::string(78 - text.size(), ' ') + "|"; };
  const Case cases[] = {
      {"the editor on a PC text", "vorned-nowait", {"pc.txt"}, "C", {{0, frameTop}, {2, textRow("Koln o +=+")}}},
      {"the editor on a UTF-8 text", "vorned-nowait", {"utf8.txt"}, "POSIX",
       {{0, frameTop}, {2, textRow("K?ln ?5 ??x")}}},
      {"vornprint's report of a missing file", "vornprint", {"esc\x1b[31mred\x07" "end"}, "C",
       {{1, "File  ESC<[31MRED.END not found."}, {3, "Strike any key to continue"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("PC.TXT", "K\x94ln \x01 \xC9\xCD\xBB\r\n");  // Köln ☺ ╔═╗ in the PC set
    dir.write("UTF8.TXT", "K\xC3\xB6ln \xE2\x82\xAC" "5 \xE6\xBC\xA2x\r\n");  // Köln €5 漢x
    LaunchOptions options =
        editorOptions(dir, {.args = c.args, .env = {{"VORN_PRINTER", dir.path("out.prn")}}, .program = c.program});
    options.locale = c.locale;
    PtySession s(options);
    for (const auto& [row, text] : c.rows) EXPECT_TRUE(s.waitForRow(row, text));
    if (c.program == "vornprint") {
      s.type("x");
    } else {
      ASSERT_TRUE(quitWithoutSaving(s));
    }
    ASSERT_TRUE(s.waitForExit());
    const std::string& out = s.output();
    auto high = std::find_if(out.begin(), out.end(), [](char b) { return static_cast<unsigned char>(b) > 0x7F; });
    EXPECT_EQ(high, out.end()) << "a byte above 0x7F at " << (high - out.begin()) << " of " << out.size();
  }
}

}  // namespace
}  // namespace vorn::test::e2e
