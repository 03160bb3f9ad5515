// A whole editor run on any terminal input, as in the editor program's
// window: the bytes are what a terminal sends (keys, pastes, mouse reports,
// stray escapes), the run ends by F10 or Esc or when the input runs out. It
// must not crash or hang, and the text it ends with holds no zero byte and
// no CR (texts never do).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/terminal/MemoryTerminal.h"
#include "tests/fuzz/EditorRun.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/RunDirectory.h"

namespace vorn::fuzz {
namespace {

std::string directory;

void editRun(std::string_view text, std::string_view input) {
  MemoryTerminal terminal;
  terminal.feed(input);
  if (std::optional<EditResult> result = runEditor(terminal, text, directory)) {
    check(result->text.find('\0') == std::string::npos, "a zero byte in the text");
    check(result->text.find('\r') == std::string::npos, "a CR in the text");
  }
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using vorn::fuzz::directory;
  directory = vorn::fuzz::runDirectory();
  if (::chdir(directory.c_str()) != 0) std::abort();
  // The help file, so that F1 shows it rather than its absence.
  std::filesystem::copy_file(VORN_SOURCE_DIR "/vorned.hlp", directory + "/vorned.hlp");
  ::setenv("VORN_PRINTER", (directory + "/printer.out").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn::fuzz;
  Bytes input(data, size);
  std::string text;
  for (char c : input.slice(120))
    if (c != '\r' && c != '\0') text += c;
  editRun(text, input.rest());
  return 0;
}
