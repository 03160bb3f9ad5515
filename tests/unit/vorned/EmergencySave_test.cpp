#include "vorned/EmergencySave.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::TempDir;

TEST(EmergencySave, OnlyAChangedTextIsKept) {
  TempDir dir;
  std::string name = dir.path("B.TXT");
  {
    UnsavedTextKeeper keeper(name);
    keeper.keep("as loaded\n", LineEnds::crlf, false);
    EXPECT_FALSE(fs::exists(name + ".save"));
    keeper.keep(TextParts("chan", "ged\n"), LineEnds::crlf, true);
    EXPECT_EQ(readFile(name + ".save"), "changed\r\n");
    keeper.keep(TextParts("chan", "ged\n"), LineEnds::lf, true);
    EXPECT_EQ(readFile(name + ".save1"), "changed\n");
  }
}

// Whatever ends the program while its windows stand over a changed text (a
// break ends a stalled save to a device) keeps the text.
TEST(EmergencySave, EveryStopAroundAStepKeepsAChangedText) {
  TempDir dir;
  std::string name = dir.path("C.TXT");
  UnsavedTextKeeper keeper(name);
  keeper.runEnded(true, LineEnds::lf);
  auto stopWith = [&](ProgramStop stop) {
    try {
      keeper.around("typed\n", [&]() -> int { throw stop; });
    } catch (const ProgramStop&) {
      return;
    }
    ADD_FAILURE() << "the stop must go on";
  };
  stopWith({ProgramStop::Reason::breakKey});
  stopWith({ProgramStop::Reason::runtimeError, outOfMemory});
  stopWith({ProgramStop::Reason::signal, 1});
  stopWith({ProgramStop::Reason::inputClosed});
  for (const char* suffix : {".save", ".save1", ".save2", ".save3"}) EXPECT_EQ(readFile(name + suffix), "typed\n");
  // After a run that left the text as it is on disk, nothing more is kept.
  keeper.runEnded(false, LineEnds::lf);
  stopWith({ProgramStop::Reason::signal, 1});
  stopWith({ProgramStop::Reason::breakKey});
  EXPECT_FALSE(fs::exists(name + ".save4"));
}

}  // namespace
}  // namespace vorn
