// Editor engine speed on big texts: whole runs over the in-memory terminal,
// from the loaded text to the returned one (not part of the tests).
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/engine/EditText.h"
#include "runtime/services/Platform.h"
#include "runtime/terminal/MemoryTerminal.h"

namespace {

using namespace vorn;

const std::string ctrlEnd = "\x1b[1;5F";
const std::string ctrlHome = "\x1b[1;5H";
const std::string endKey = "\x1b[F";
const std::string homeKey = "\x1b[H";
const std::string down = "\x1b[B";
const std::string pgUp = "\x1b[5~";
const std::string f10 = "\x1b[21~";

std::string manyLines(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 64);
  for (std::size_t i = 0; text.size() < bytes; ++i)
    text += "line " + std::to_string(i) + " of a text that has a million lines or so\n";
  return text;
}

void runEditor(benchmark::State& state, const std::string& text, const std::string& keys) {
  for (auto _ : state) {
    MemoryTerminal terminal;
    Platform platform(terminal, {}, "/nonexistent", "/nonexistent");
    PlatformScope scope(platform);
    platform.screen.openWindow(5, 7, 15, "", 0, 0, 24, 80);
    terminal.feed(keys);
    EditResult result = editText(text, "VORN Editor", "BIG.TXT", "", 0, "");
    benchmark::DoNotOptimize(result.text.data());
  }
}

// 50 MB in about a million lines: load, go to the end, type, page up, back to
// the start, type there, return the text.
void BM_BigTextRun(benchmark::State& state) {
  static const std::string text = manyLines(50u << 20);
  std::string keys = ctrlEnd + "typed at the end" + pgUp + pgUp + ctrlHome + "at the start" + f10;
  runEditor(state, text, keys);
}
BENCHMARK(BM_BigTextRun)->Unit(benchmark::kMillisecond);

// One line of 10 MB: to its end, type, back and forth, every key redrawn.
void BM_LongLineRun(benchmark::State& state) {
  static const std::string text = std::string(10u << 20, 'x') + "\nshort\n";
  std::string keys = endKey;
  for (int i = 0; i < 50; ++i) keys += "ab";
  keys += homeKey + endKey + down + endKey + f10;
  runEditor(state, text, keys);
}
BENCHMARK(BM_LongLineRun)->Unit(benchmark::kMillisecond);

// One line of 10 MB of UTF-8 (accents, CJK): to its end, then a character
// typed and a step left, back and forth, every key redrawn.
void BM_LongUtf8LineRun(benchmark::State& state) {
  static const std::string text = [] {
    std::string line;
    while (line.size() < (10u << 20)) line += "Gr\xC3\xBC\xC3\x9F" "e \xE6\xBC\xA2\xE5\xAD\x97 ";
    return line + "\nshort\n";
  }();
  const std::string left = "\x1b[D";
  std::string keys = endKey;
  for (int i = 0; i < 50; ++i) keys += "\xC3\xA9" + left + left;
  keys += down + endKey + f10;
  runEditor(state, text, keys);
}
BENCHMARK(BM_LongUtf8LineRun)->Unit(benchmark::kMillisecond);

// Key presses alone: 1000 downward moves with typing in a 50 MB text.
void BM_KeysInBigText(benchmark::State& state) {
  static const std::string text = manyLines(50u << 20);
  std::string keys;
  for (int i = 0; i < 1000; ++i) keys += down + "x";
  keys += f10;
  runEditor(state, text, keys);
}
BENCHMARK(BM_KeysInBigText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
