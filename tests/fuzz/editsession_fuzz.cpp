// A whole editor run on any terminal input, as in the editor program's
// window: the bytes are what a terminal sends (keys, pastes, mouse reports,
// stray escapes), with the terminal resized between keys to any size (too
// small ones too); the run ends by F10 or Esc or when the input runs out. It
// must not crash or hang, the cursor shows only on the screen, and the text
// it ends with holds no zero byte and no CR (texts never do).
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

// Where this byte stands in the input, the terminal takes a new size: the
// two bytes after it give its rows (1 to 70) and columns (1 to 230).
constexpr char resizeMark = '\xFE';

void feedWithResizes(MemoryTerminal& terminal, std::string_view input) {
  while (!input.empty()) {
    std::size_t mark = input.find(resizeMark);
    terminal.feed(input.substr(0, mark));
    if (mark == std::string_view::npos) return;
    input.remove_prefix(mark + 1);
    auto take = [&input](int most) {
      int value = input.empty() ? 0 : static_cast<std::uint8_t>(input.front()) % most;
      if (!input.empty()) input.remove_prefix(1);
      return 1 + value;
    };
    int rows = take(70);
    terminal.resize({rows, take(230)});
  }
}

// Whatever the run ends with, or nothing when the input ran out first; the
// cursor on the screen either way.
void editRun(std::string_view text, std::string_view input) {
  MemoryTerminal terminal;
  feedWithResizes(terminal, input);
  if (std::optional<EditResult> result = runEditor(terminal, text, directory)) {
    check(result->text.find('\0') == std::string::npos, "a zero byte in the text");
    check(result->text.find('\r') == std::string::npos, "a CR in the text");
  }
  ScreenPos at = terminal.cursor();
  const CellGrid& shown = terminal.shown();
  check(!terminal.cursorVisible() || (at.row >= 0 && at.row < shown.rows() && at.col >= 0 && at.col < shown.cols()),
        "the cursor shows off the screen");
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
