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

#include "runtime/core/ProgramStop.h"
#include "runtime/engine/EditText.h"
#include "runtime/services/Platform.h"
#include "runtime/services/Services.h"
#include "runtime/terminal/MemoryTerminal.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/RunDirectory.h"

namespace vorn::fuzz {
namespace {

std::string directory;

// Whatever the run ends with, or nothing when the input ran out first.
void editRun(std::string_view text, std::string_view input) {
  MemoryTerminal terminal;
  Platform platform(terminal, {}, directory, directory);
  PlatformScope scope(platform);
  terminal.feed(input);
  openWindow(5, 7, 15, "", 0, 0, 24, 80);
  try {
    EditResult result = editText(Text(text), "VORN Editor", "REPORT.TXT", "", 0, "vorned.hlp");
    check(result.text.find('\0') == std::string::npos, "a zero byte in the text");
    check(result.text.find('\r') == std::string::npos, "a CR in the text");
  } catch (const ProgramStop& stop) {
    check(stop.reason == ProgramStop::Reason::inputClosed, [&] {
      return "stopped for another reason than the end of the input: " + std::to_string(static_cast<int>(stop.reason));
    });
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
