/*
 * Gives each test a temporary current directory and, through start(), a platform whose printer
 * writes to a file. The destructor drops the platform, clears VORN_PRINTER and goes back to the
 * old directory.
 */
#include "tests/unit/vornprint/PrintFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TestFiles.h"

namespace vorn::test {

PrintFixture::PrintFixture() {
  oldDirectory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir_.path());
}

PrintFixture::~PrintFixture() {
  scope_.reset();
  platform_.reset();
  ::unsetenv("VORN_PRINTER");
  std::filesystem::current_path(oldDirectory_);
}

void PrintFixture::start(std::vector<std::string> arguments, std::string printerPath) {
  // The scope refers to the platform, so it goes first; this also lets a test call start() again.
  scope_.reset();
  platform_.reset();
  printerPath_ = printerPath.empty() ? path("printer.out") : printerPath;
  // Before the platform exists, so that the printer's first byte goes there.
  ::setenv("VORN_PRINTER", printerPath_.c_str(), 1);
  platform_ = std::make_unique<Platform>(terminal, std::move(arguments), dir_.path(), dir_.path());
  scope_ = std::make_unique<PlatformScope>(*platform_);
}

void PrintFixture::writeFile(std::string_view name, std::string_view bytes) const {
  // Unqualified, the name would find this member and call itself without end.
  test::writeFile(path(name), bytes);
}

std::string PrintFixture::printerBytes() const { return readFile(printerPath_); }

bool PrintFixture::printerFileExists() const { return std::filesystem::exists(printerPath_); }

std::string PrintFixture::row(int row) {
  // Brings pending screen output to the terminal before the row is read from it.
  platform().screen.present();
  std::string text = terminal.rowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

ScreenPos PrintFixture::cursor() {
  platform().screen.present();
  return terminal.cursor();
}

}  // namespace vorn::test
