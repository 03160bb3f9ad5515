// The editor program keeps the line ends a file has: LF stays LF, CR LF
// stays CR LF, byte for byte when nothing was edited; a file mixing both is
// saved with CR LF; a new or empty text takes the form of its character set.
// An ASCII text opens in the set of the user's locale.
#include <locale.h>
#include <signal.h>

#include <gtest/gtest.h>

#include "tests/e2e/VornedSupport.h"

namespace vorn::test::e2e {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// The editor on REPORT.TXT holding `content`, or on a name no file has
// (menu choice 1 makes a new text) when there is no content.
struct LineEndEditing {
  explicit LineEndEditing(const std::optional<std::string>& content, const Env& env = {},
                          const std::string& locale = "C.UTF-8")
      : session(launch(content, env, locale)) {
    if (!content) {
      EXPECT_TRUE(session.waitForText("Selection?"));
      session.type("1");
    }
    EXPECT_TRUE(session.waitForText("VORN Editor"));
  }
  LaunchOptions launch(const std::optional<std::string>& content, const Env& env, const std::string& locale) {
    if (content) dir.write("REPORT.TXT", *content);
    LaunchOptions options = editorOptions(dir, {.args = {"REPORT.TXT"}, .env = env});
    options.locale = locale;
    options.unsetEnv.push_back("LC_CTYPE");
    return options;
  }
  testing::AssertionResult saved(const std::string& expected) { return savedAs(session, dir, "REPORT.TXT", expected); }

  TempDir dir;
  PtySession session;
};

// Every file read and saved as it is comes back byte for byte, except one
// that mixes the two forms; an edit writes its new line end in the text's form.
TEST(VornedLineEnds, EachFileIsSavedInTheFormItHad) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // none: a new text
    std::string unedited;
    std::string edited;  // after "x" and Enter at the start
  };
  const std::vector<Case> cases = {
      {"LF only", "a\nb\n", "a\nb\n", "x\na\nb\n"},
      {"LF only, UTF-8", "k = Zo\xC3\xAB\n", "k = Zo\xC3\xAB\n", "x\nk = Zo\xC3\xAB\n"},
      {"CR LF only", "a\r\nb\r\n", "a\r\nb\r\n", "x\r\na\r\nb\r\n"},
      {"mixed", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n", "x\r\na\r\nb\r\nc\r\n"},
      {"a lone CR in an LF line", "a\rb\nc\n", "a\rb\nc\n", "x\na\rb\nc\n"},
      {"a lone CR in a CR LF line", "a\rb\r\nc\r\n", "a\rb\r\nc\r\n", "x\r\na\rb\r\nc\r\n"},
      {"no final LF", "a\nb", "a\nb", "x\na\nb"},
      {"no final CR LF", "a\r\nb", "a\r\nb", "x\r\na\r\nb"},
      {"empty", "", "", "x\n"},
      {"new", std::nullopt, "", "x\n"},
  };
  for (const Case& c : cases) {
    for (bool edit : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (edit ? ", edited" : ", unedited"));
      LineEndEditing e(c.file);
      if (edit) {
        e.session.type("x" + keys::enter);
        ASSERT_TRUE(e.session.waitForText("Line 2 "));
      }
      EXPECT_TRUE(e.saved(edit ? c.edited : c.unedited));
    }
  }
}

// A shell script keeps running after an edit: its first line never gets a CR.
TEST(VornedLineEnds, AnEditedShellScriptKeepsItsLineEnds) {
  LineEndEditing e("#!/bin/sh\necho hello\n");
  EXPECT_NE(e.session.row(1).find("LF"), std::string::npos) << e.session.row(1);
  e.session.type(keys::down + keys::end + std::string(5, '\x7f') + "world");
  ASSERT_TRUE(e.session.waitForText("echo world"));
  EXPECT_TRUE(e.saved("#!/bin/sh\necho world\n"));
}

// A new text's form: LF in UTF-8, CR LF in the PC set, unless VORN_LINE_ENDS says.
TEST(VornedLineEnds, ANewTextTakesTheDefaultOfItsSet) {
  struct Case {
    const char* what;
    Env env;
    std::string locale;
    const char* title;
    std::string saved;
  };
  const std::vector<Case> cases = {
      {"UTF-8", {}, "C.UTF-8", "UTF-8 LF ", "x\n"},
      {"PC set", {}, "C", "PC-437 CRLF", "x\r\n"},
      {"UTF-8, VORN_LINE_ENDS=crlf", {{"VORN_LINE_ENDS", "crlf"}}, "C.UTF-8", "UTF-8 CRLF", "x\r\n"},
      {"PC set, VORN_LINE_ENDS=lf", {{"VORN_LINE_ENDS", "lf"}}, "C", "PC-437 LF ", "x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineEndEditing e(std::nullopt, c.env, c.locale);
    EXPECT_TRUE(e.session.waitForText(c.title)) << e.session.row(1);
    e.session.type("x" + keys::enter);
    ASSERT_TRUE(e.session.waitForText("Line 2 "));
    EXPECT_TRUE(e.saved(c.saved));
  }
}

// Shift-F2 and Ctrl-K switch the form: the title and the status line say
// so, and the text differs from the file until it is switched back.
TEST(VornedLineEnds, TheKeySwitchesTheFormAndMarksTheTextChanged) {
  LineEndEditing e("a\nb\n");
  auto titleShows = [&](const std::string& form, bool changed) {
    std::string title = e.session.row(1);
    if (title.find(form) == std::string::npos || (title.find('*') != std::string::npos) != changed)
      return testing::AssertionFailure() << "title: " << title;
    return testing::AssertionSuccess();
  };
  EXPECT_TRUE(titleShows("UTF-8 LF ", false));
  e.session.type("\x1b[1;2Q");  // Shift-F2
  ASSERT_TRUE(e.session.waitForText("Line ends: CR LF"));
  EXPECT_TRUE(titleShows("UTF-8 CRLF ", true));
  e.session.type(keys::ctrl('K'));
  ASSERT_TRUE(e.session.waitForText("Line ends: LF"));
  EXPECT_TRUE(titleShows("UTF-8 LF ", false));
  e.session.type(keys::ctrl('K'));
  ASSERT_TRUE(e.session.waitForText("Line ends: CR LF"));
  EXPECT_TRUE(titleShows("UTF-8 CRLF ", true));
  EXPECT_TRUE(e.saved("a\r\nb\r\n"));
}

// Printers need CR LF: a save to PRN sends it whatever the text's form.
TEST(VornedLineEnds, APrinterGetsCrLfFromAnLfText) {
  TempDir printerDir;
  LineEndEditing e("a\nb\n", {{"VORN_PRINTER", printerDir.path("printer.out")}});
  ASSERT_TRUE(saveWith(e.session, "prn" + keys::enter));
  ASSERT_TRUE(e.session.waitForExit());
  EXPECT_EQ(printerDir.read("printer.out"), "a\r\nb\r\n");
  EXPECT_EQ(e.dir.read("REPORT.TXT"), "a\nb\n");
}

// The copy kept at a hang-up, and the one a crash writes, in the text's form.
TEST(VornedLineEnds, TheEmergencyCopyKeepsTheTextsForm) {
  for (int signo : {SIGHUP, SIGSEGV}) {
    SCOPED_TRACE(strsignal(signo));
    LineEndEditing e("a\nb\n");
    e.session.type("x");
    ASSERT_TRUE(e.session.waitForText("xa"));
    e.session.kill(signo);
    ASSERT_TRUE(e.session.waitForExit());
    EXPECT_EQ(e.dir.read("REPORT.TXT.save"), "xa\nb\n");
  }
}

bool localeInstalled(const char* name) {
  locale_t found = ::newlocale(LC_CTYPE_MASK, name, nullptr);
  if (!found) return false;
  ::freelocale(found);
  return true;
}

// An ASCII text opens in UTF-8 when the locale's character set is UTF-8,
// in the PC set otherwise.
TEST(VornedAsciiText, OpensInTheSetOfTheLocale) {
  struct Case {
    const char* locale;  // empty: LANG, LC_ALL and LC_CTYPE unset
    const char* set;
  };
  const std::vector<Case> cases = {
      {"C", "PC-437"}, {"POSIX", "PC-437"}, {"C.UTF-8", "UTF-8"},
      {"en_US.UTF-8", "UTF-8"},  // left out where that locale is not installed
      {"", "PC-437"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.locale ? c.locale : "unset");
    if (*c.locale && !localeInstalled(c.locale)) continue;
    TempDir dir;
    dir.write("REPORT.TXT", "name = Zoe\n");
    LaunchOptions options = editorOptions(dir, {.args = {"REPORT.TXT"}});
    options.locale = c.locale;
    options.unsetEnv.push_back("LC_CTYPE");
    if (!*c.locale) options.unsetEnv.insert(options.unsetEnv.end(), {"LANG", "LC_ALL"});
    PtySession s(options);
    ASSERT_TRUE(s.waitForText("VORN Editor"));
    EXPECT_TRUE(s.waitForText(std::string(c.set) + " LF ")) << s.row(1);
    ASSERT_TRUE(quitWithoutSaving(s));
    EXPECT_TRUE(s.waitForExit());
  }
}

// In a UTF-8 locale what is typed into an ASCII text goes in as UTF-8,
// characters the PC set lacks included; VORN_CHARSET=pc still gives the PC set.
TEST(VornedAsciiText, TypedCharactersGoInAsUtf8InAUtf8Locale) {
  {
    LineEndEditing e("name = Zoe\n");
    e.session.type(keys::end + "\xC3\xA9 \xE6\x9D\xB1");  // é 東
    EXPECT_TRUE(e.session.waitForText("Col 15 "));
    EXPECT_TRUE(e.saved("name = Zoe\xC3\xA9 \xE6\x9D\xB1\n"));
  }
  {
    LineEndEditing e("name = Zoe\n", {{"VORN_CHARSET", "pc"}});
    EXPECT_TRUE(e.session.waitForText("PC-437 LF "));
    e.session.type(keys::end + "\xC3\xA9");  // é is byte 130
    EXPECT_TRUE(e.session.waitForText("Col 12 "));
    EXPECT_TRUE(e.saved("name = Zoe\x82\n"));
  }
}

}  // namespace
}  // namespace vorn::test::e2e
