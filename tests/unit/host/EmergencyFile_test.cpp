/*
 * Checks the copy of a text that is written under a spare name beside the file it belongs to.
 * writeEmergencyFile takes the path, the text, the line ends and a fallback directory, and returns
 * the path it wrote. emergencyName is tested apart from the disk, since its shortening depends
 * only on path, number and length limit. The tests that write to disk then show how taken names
 * push the number up and when the fallback directory is used.
 */
#include "runtime/host/EmergencyFile.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn::host {
namespace {

using test::readFile;
using test::TempDir;

// In the text's line ends, as a save writes them.
TEST(EmergencyFile, BytesAreWhatASaveWrites) {
  std::string everyByte;
  // Starts at 1, so NUL is not covered. A lone CR is among the bytes and must come out unchanged;
  // only LF is converted.
  for (int b = 1; b < 256; ++b)
    if (b != '\n') everyByte += static_cast<char>(b);
  const struct {
    std::string text;
    LineEnds lineEnds;
    std::string bytes;
  } cases[] = {
      {"", LineEnds::crlf, ""},
      {"a\n\nb", LineEnds::crlf, "a\r\n\r\nb"},
      {everyByte + "\n", LineEnds::crlf, everyByte + "\r\n"},
      {"a\n\nb", LineEnds::lf, "a\n\nb"},
      {everyByte + "\n", LineEnds::lf, everyByte + "\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Result<std::string> written = writeEmergencyFile(dir.path("T.TXT"), c.text, c.lineEnds, "");
    ASSERT_TRUE(written.ok()) << written.reason();
    EXPECT_EQ(readFile(*written), c.bytes);
  }
}

TEST(EmergencyFile, NamesCountOnAndLongNamesLoseTheirMiddle) {
  const std::string longName = std::string(240, 'a') + "middle" + std::string(5, 'z') + ".txt";
  // "é" in UTF-8 is two bytes: no cut goes between them.
  const std::string accented = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.txt";
  // The limit counts the bytes of the last path component, suffix included. longName has 240 + 6 +
  // 5 + 4 = 255 bytes, so ".save" forces a cut: 233 + "~" + 16 kept from the end + 5 = 255. With
  // ".save12" two more are lost at the front, leaving 231. The accented name ends at 14 bytes,
  // under its limit of 16, because half a letter is never kept.
  const struct {
    std::string path;
    unsigned number;
    std::size_t longestName;
    std::string name;
  } cases[] = {
      {"/d/REPORT.TXT", 0, 255, "/d/REPORT.TXT.save"},
      {"/d/REPORT.TXT", 1, 255, "/d/REPORT.TXT.save1"},
      {"/d/REPORT.TXT", 10, 255, "/d/REPORT.TXT.save10"},
      {"REPORT.TXT", 123, 255, "REPORT.TXT.save123"},
      {"/d/" + longName, 0, 255, "/d/" + std::string(233, 'a') + "~amiddlezzzzz.txt.save"},
      {"/d/" + longName, 12, 255, "/d/" + std::string(231, 'a') + "~amiddlezzzzz.txt.save12"},
      {"/d/ABCDEFGHIJ.TXT", 0, 14, "/d/ABCD~.TXT.save"},
      {accented, 0, 16, "\xc3\xa9\xc3\xa9~.txt.save"},
  };
  for (const auto& c : cases) {
    std::string name = emergencyName(c.path, c.number, c.longestName);
    EXPECT_EQ(name, c.name) << c.path << " " << c.number;
    EXPECT_LE(name.size() - name.rfind('/') - 1, c.longestName) << name;
  }
}

// With ".save" and ".save1" to ".save9" taken, the number must grow to two digits.
TEST(EmergencyFile, AfterSaveNineTheCountGoesOn) {
  TempDir dir;
  std::ofstream(dir.path("N.TXT.save")) << "taken";
  for (int n = 1; n <= 9; ++n) std::ofstream(dir.path("N.TXT.save" + std::to_string(n))) << "taken";
  Result<std::string> written = writeEmergencyFile(dir.path("N.TXT"), "kept", LineEnds::crlf, "");
  ASSERT_TRUE(written.ok()) << written.reason();
  EXPECT_EQ(*written, dir.path("N.TXT.save10"));
  EXPECT_EQ(readFile(*written), "kept");
}

TEST(EmergencyFile, TakenNamesAreSkipped) {
  TempDir dir;
  std::ofstream(dir.path("A.TXT.save")) << "older";
  // A dangling link still occupies its name. A check that follows links would call ".save1" free.
  ASSERT_EQ(symlink("/nonexistent", dir.path("A.TXT.save1").c_str()), 0);
  Result<std::string> written = writeEmergencyFile(dir.path("A.TXT"), "one\ntwo", LineEnds::crlf, "");
  ASSERT_TRUE(written.ok()) << written.reason();
  EXPECT_EQ(*written, dir.path("A.TXT.save2"));
  EXPECT_EQ(readFile(*written), "one\r\ntwo");
  EXPECT_EQ(readFile(dir.path("A.TXT.save")), "older");
}

TEST(EmergencyFile, HomeDirectoryWhenTheSaveDirectoryRefuses) {
  TempDir dir;
  TempDir home;
  Result<std::string> written =
      writeEmergencyFile(dir.path("gone/A.TXT"), "kept\n", LineEnds::crlf, home.path());
  ASSERT_TRUE(written.ok()) << written.reason();
  EXPECT_EQ(*written, home.path("A.TXT.save"));
  EXPECT_EQ(readFile(*written), "kept\r\n");
  // With both directories missing there is nowhere left to write, so the call reports failure.
  EXPECT_FALSE(writeEmergencyFile(dir.path("gone/A.TXT"), "kept\n", LineEnds::crlf, dir.path("gone")).ok());
}

}  // namespace
}  // namespace vorn::host
