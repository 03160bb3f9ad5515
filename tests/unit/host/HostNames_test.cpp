/*
 * Checks how DOS names become host names in a byte locale, which is set before main because the
 * choice is made once. Devices are known by their whole name, and paths are matched to the disk
 * component by component, whatever the case.
 */
#include "runtime/core/Utf8Locale.h"
#include "runtime/host/HostNames.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/InDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn::host {
namespace {

// Names are plain bytes here; the UTF-8 case has its own test program.
const bool byteLocale = (::setenv("LC_ALL", "C", 1), true);

using test::InDirectory;
using test::TempDir;
using test::writeFile;

TEST(DeviceNamed, WholeNamesInAnyCase) {
  // A space, a path or an extension makes it an ordinary name, and only the first port of each
  // kind counts.
  struct Case {
    const char* name;
    Device device;
  } cases[] = {
      {"CON", Device::console},  {"con", Device::console},  {"Prn", Device::printer},
      {"LPT1", Device::printer}, {"lpt1", Device::printer}, {"COM1", Device::serial},
      {"cOm1", Device::serial},  {"CON ", Device::none},    {" CON", Device::none},
      {"C:\\PRN", Device::none}, {"CON.TXT", Device::none}, {"LPT2", Device::none},
      {"COM2", Device::none},    {"", Device::none},
  };
  for (const Case& c : cases) EXPECT_EQ(deviceNamed(c.name), c.device) << '"' << c.name << '"';
}

class HostPathTest : public ::testing::Test {
 protected:
  HostPathTest() {
    std::filesystem::create_directories(dir / "Work/Sub");
    writeFile(dir / "Work/Sub/Report.txt", "");
    writeFile(dir / "Work/notes.TXT", "");
    writeFile(dir / "dup.txt", "");
    // This needs a file system that tells case apart. Capitals sort before small letters, so
    // DUP.txt is the first match.
    writeFile(dir / "DUP.txt", "");
    writeFile(dir / "caf\x82.txt", "");  // code page 437 e acute, as bytes
  }
  TempDir dir;
  InDirectory inDir{dir.path()};
};

TEST_F(HostPathTest, SeparatorsDrivesAndCaseMatching) {
  // In WORK\NEW\FILE.TXT the first part matches Work, but NEW is not there, so it and the rest
  // stay as given. A doubled separator counts once, and C:A.TXT starts at the root, not in the
  // current directory.
  struct Case {
    std::string name;
    std::string path;
  } cases[] = {
      {"", ""},
      {"Work/Sub/Report.txt", "Work/Sub/Report.txt"},
      {"WORK\\SUB\\REPORT.TXT", "Work/Sub/Report.txt"},
      {"work/sub\\report.txt", "Work/Sub/Report.txt"},
      {"WORK\\\\NOTES.TXT", "Work/notes.TXT"},
      {"WORK\\NEW\\FILE.TXT", "Work/NEW/FILE.TXT"},   // new names as given
      {"WORK\\NEW.TXT", "Work/NEW.TXT"},
      {"Work\\..\\WORK\\SUB", "Work/../Work/Sub"},      // ".." is an ordinary component
      {"WORK\\SUB\\", "Work/Sub/"},
      {"DUP.TXT", "DUP.txt"},                           // several matches: the first sorted
      {"CAF\x90.TXT", "caf\x82.txt"},                   // accented capital
      {"C:A.TXT", "/A.TXT"},
      {"x:\\", "/"},
      {"\\", "/"},
      {"*.TXT", "*.TXT"},                               // no globbing
  };
  for (const Case& c : cases) EXPECT_EQ(hostPath(c.name), c.path) << '"' << c.name << '"';
}

TEST_F(HostPathTest, DriveLetterIsTheHostRoot) {
  // The directory's path already begins with a slash, so the drive letter is simply put before it.
  std::string dos = "C:" + dir.path() + "\\WORK\\SUB\\REPORT.TXT";
  for (char& c : dos)
    if (c == '/') c = '\\';
  EXPECT_EQ(hostPath(dos), dir.path() + "/Work/Sub/Report.txt");
  EXPECT_EQ(hostPath("d:" + dir.path() + "/work/NOTES.txt"), dir.path() + "/Work/notes.TXT");
}

TEST(Utf8Locale, NotInTheByteLocale) { EXPECT_FALSE(utf8Locale()); }

}  // namespace
}  // namespace vorn::host
