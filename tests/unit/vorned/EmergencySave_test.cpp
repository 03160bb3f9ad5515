#include "editor/EmergencySave.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace vorn {
namespace {

namespace fs = std::filesystem;

// A fresh directory, removed at the end.
struct Scratch {
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "emergency-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Scratch() { fs::remove_all(path); }
  std::string at(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(EmergencySave, BytesAreWhatASaveWrites) {
  std::string everyByte;
  for (int b = 1; b < 256; ++b)
    if (b != '\n') everyByte += static_cast<char>(b);
  const struct {
    std::string text;
    std::string bytes;
  } cases[] = {{"", ""}, {"a\n\nb", "a\r\n\r\nb"}, {everyByte + "\n", everyByte + "\r\n"}};
  for (const auto& c : cases) {
    Scratch dir;
    std::optional<std::string> written = writeEmergencyFile(dir.at("T.TXT"), c.text, "");
    ASSERT_TRUE(written);
    EXPECT_EQ(contentOf(*written), c.bytes);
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
  Scratch dir;
  std::ofstream(dir.at("A.TXT.save")) << "older";
  ASSERT_EQ(symlink("/nonexistent", dir.at("A.TXT.save1").c_str()), 0);
  std::optional<std::string> written = writeEmergencyFile(dir.at("A.TXT"), "one\ntwo", "");
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, dir.at("A.TXT.save2"));
  EXPECT_EQ(contentOf(*written), "one\r\ntwo");
  EXPECT_EQ(contentOf(dir.at("A.TXT.save")), "older");
}

TEST(EmergencySave, HomeDirectoryWhenTheSaveDirectoryRefuses) {
  Scratch dir;
  Scratch home;
  std::optional<std::string> written =
      writeEmergencyFile(dir.at("gone/A.TXT"), "kept\n", home.path);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, home.at("A.TXT.save"));
  EXPECT_EQ(contentOf(*written), "kept\r\n");
  EXPECT_FALSE(writeEmergencyFile(dir.at("gone/A.TXT"), "kept\n", dir.at("gone")));
}

TEST(EmergencySave, OnlyAChangedTextIsKept) {
  Scratch dir;
  std::string name = dir.at("B.TXT");
  {
    UnsavedTextKeeper keeper("as loaded\n", name);
    keeper.keep("as loaded\n");
    EXPECT_FALSE(fs::exists(name + ".save"));
    keeper.keep("changed\n");
  }
  EXPECT_EQ(contentOf(name + ".save"), "changed\r\n");
}

TEST(EmergencySave, StopsFromOutsideOnlyAreKeptAroundAStep) {
  Scratch dir;
  std::string name = dir.at("C.TXT");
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
  EXPECT_EQ(contentOf(name + ".save"), "typed");
  EXPECT_EQ(contentOf(name + ".save1"), "typed");
}

}  // namespace
}  // namespace vorn
