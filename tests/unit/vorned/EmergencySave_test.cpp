#include "editor/EmergencySave.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::TempDir;

TEST(EmergencySave, BytesAreWhatASaveWrites) {
  std::string everyByte;
  for (int b = 1; b < 256; ++b)
    if (b != '\n') everyByte += static_cast<char>(b);
  const struct {
    std::string text;
    std::string bytes;
  } cases[] = {{"", ""}, {"a\n\nb", "a\r\n\r\nb"}, {everyByte + "\n", everyByte + "\r\n"}};
  for (const auto& c : cases) {
    TempDir dir;
    std::optional<std::string> written = writeEmergencyFile(dir.path("T.TXT"), c.text, "");
    ASSERT_TRUE(written);
    EXPECT_EQ(readFile(*written), c.bytes);
  }
}

TEST(EmergencySave, NamesAreTriedInOrder) {
  std::vector<std::string> names = emergencyNames("/d/REPORT.TXT");
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "/d/REPORT.TXT.save");
  EXPECT_EQ(names[1], "/d/REPORT.TXT.save1");
  EXPECT_EQ(names[2], "/d/REPORT.TXT.save2");
}

TEST(EmergencySave, TakenNamesAreSkipped) {
  TempDir dir;
  std::ofstream(dir.path("A.TXT.save")) << "older";
  ASSERT_EQ(symlink("/nonexistent", dir.path("A.TXT.save1").c_str()), 0);
  std::optional<std::string> written = writeEmergencyFile(dir.path("A.TXT"), "one\ntwo", "");
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, dir.path("A.TXT.save2"));
  EXPECT_EQ(readFile(*written), "one\r\ntwo");
  EXPECT_EQ(readFile(dir.path("A.TXT.save")), "older");
}

TEST(EmergencySave, HomeDirectoryWhenTheSaveDirectoryRefuses) {
  TempDir dir;
  TempDir home;
  std::optional<std::string> written =
      writeEmergencyFile(dir.path("gone/A.TXT"), "kept\n", home.path());
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, home.path("A.TXT.save"));
  EXPECT_EQ(readFile(*written), "kept\r\n");
  EXPECT_FALSE(writeEmergencyFile(dir.path("gone/A.TXT"), "kept\n", dir.path("gone")));
}

TEST(EmergencySave, OnlyAChangedTextIsKept) {
  TempDir dir;
  std::string name = dir.path("B.TXT");
  {
    UnsavedTextKeeper keeper("as loaded\n", name);
    keeper.keep("as loaded\n");
    EXPECT_FALSE(fs::exists(name + ".save"));
    keeper.keep("changed\n");
  }
  EXPECT_EQ(readFile(name + ".save"), "changed\r\n");
}

TEST(EmergencySave, StopsFromOutsideOnlyAreKeptAroundAStep) {
  TempDir dir;
  std::string name = dir.path("C.TXT");
  UnsavedTextKeeper keeper("", name);
  auto stopWith = [&](ProgramStop stop) {
    try {
      keeper.around("typed", [&]() -> int { throw stop; });
    } catch (const ProgramStop&) {
      return;
    }
    ADD_FAILURE() << "the stop must go on";
  };
  stopWith({ProgramStop::Reason::breakKey});
  stopWith({ProgramStop::Reason::runtimeError, outOfMemory});
  EXPECT_FALSE(fs::exists(name + ".save"));
  stopWith({ProgramStop::Reason::signal, 1});
  stopWith({ProgramStop::Reason::inputClosed});
  EXPECT_EQ(readFile(name + ".save"), "typed");
  EXPECT_EQ(readFile(name + ".save1"), "typed");
}

}  // namespace
}  // namespace vorn
