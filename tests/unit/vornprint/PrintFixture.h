#pragma once
// A print program run in memory: a temporary directory that is the current
// directory, the printer bound to a file in it (VORN_PRINTER), and a platform
// over a MemoryTerminal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/services/Platform.h"
#include "runtime/terminal/MemoryTerminal.h"
#include "tests/support/TempDir.h"

namespace vorn::test {

class PrintFixture : public testing::Test {
 protected:
  PrintFixture();
  ~PrintFixture() override;

  // A platform whose command line holds `arguments`; the printer goes to
  // `printerPath` (by default printer.out in the directory).
  void start(std::vector<std::string> arguments = {}, std::string printerPath = "");

  std::string path(std::string_view name) const { return dir_.path(name); }
  void writeFile(std::string_view name, std::string_view bytes) const;
  // Every byte that reached the printer file.
  std::string printerBytes() const;
  bool printerFileExists() const;

  // Row `row` of the screen as shown, trailing blanks removed.
  std::string row(int row);
  ScreenPos cursor();

  MemoryTerminal terminal;

 private:
  TempDir dir_;
  std::string oldDirectory_;
  std::string printerPath_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<PlatformScope> scope_;
};

}  // namespace vorn::test
