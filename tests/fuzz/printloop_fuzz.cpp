// The print loop on any file: the printer gets exactly what a plain model of
// first-column carriage control gives. CRs are dropped first; then per line
// (a byte 0 ends its text) "0" + T is CR CR LF, T, CR CR LF; "1" + T is FF,
// T, CR CR LF; any other first character c + T is T, CR CR LF; an empty line
// is CR CR LF, except the last line of the file, which gives nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vornprint/Carriage.h"
#include "runtime/services/Platform.h"
#include "runtime/services/Services.h"
#include "runtime/terminal/MemoryTerminal.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/RunDirectory.h"

namespace vorn::fuzz {
namespace {

const std::string lineEnd = "\r\r\n";

std::string modelPrintout(std::string_view file) {
  std::vector<std::string> lines = modelLines(file);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text = lines[i].substr(0, lines[i].find('\0'));
    if (text.empty()) {
      if (i + 1 < lines.size()) out += lineEnd;
      continue;
    }
    if (text[0] == '0') out += lineEnd;
    if (text[0] == '1') out += '\f';
    out += text.substr(1) + lineEnd;
  }
  return out;
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string directory;

std::string printed(std::string_view file) {
  std::string input = directory + "/input.lst";
  std::string printer = directory + "/printer.out";
  std::ofstream(input, std::ios::binary | std::ios::trunc).write(file.data(), static_cast<std::streamsize>(file.size()));
  std::filesystem::remove(printer);
  MemoryTerminal terminal;
  Platform platform(terminal, {}, directory, directory);
  PlatformScope scope(platform);
  check(openRead(SymbolicFile::infid, Text(input)).ok(), "the input file did not open");
  selectInput(SymbolicFile::infid);
  selectOutput(SymbolicFile::printer);
  check(printLines(), "printLines failed");
  flushFile(SymbolicFile::printer);
  closeFile(SymbolicFile::infid);
  return readWhole(printer);
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using vorn::fuzz::directory;
  directory = vorn::fuzz::runDirectory();
  ::setenv("VORN_PRINTER", (directory + "/printer.out").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn::fuzz;
  std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string got = printed(file);
  std::string want = modelPrintout(file);
  if (got != want) fail("file '" + escaped(file) + "' printed '" + escaped(got) + "', the model gives '" + escaped(want) + "'");
  return 0;
}
