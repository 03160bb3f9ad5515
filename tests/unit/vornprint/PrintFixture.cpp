#include "tests/unit/vornprint/PrintFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vorn::test {

PrintFixture::PrintFixture() {
  oldDirectory_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "vornprint-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  dir_ = pattern;
  std::filesystem::current_path(dir_);
}

PrintFixture::~PrintFixture() {
  scope_.reset();
  platform_.reset();
  ::unsetenv("VORN_PRINTER");
  std::filesystem::current_path(oldDirectory_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void PrintFixture::start(std::vector<std::string> arguments, std::string printerPath) {
  scope_.reset();
  platform_.reset();
  printerPath_ = printerPath.empty() ? path("printer.out") : printerPath;
  // Before the platform exists, so that the printer's first byte goes there.
  ::setenv("VORN_PRINTER", printerPath_.c_str(), 1);
  platform_ = std::make_unique<Platform>(terminal, std::move(arguments), dir_, dir_);
  scope_ = std::make_unique<PlatformScope>(*platform_);
}

void PrintFixture::writeFile(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string PrintFixture::printerBytes() const {
  std::ifstream in(printerPath_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PrintFixture::printerFileExists() const { return std::filesystem::exists(printerPath_); }

std::string PrintFixture::row(int row) {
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
