// The key decoder on any bytes, with or without an answer of the terminal
// due: it must not crash, must give the same keys however the bytes are split
// into reads (an incomplete sequence waits for the rest instead of guessing),
// and holds nothing once the Esc wait has run out and everything is taken.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/terminal/KeyDecoder.h"
#include "tests/fuzz/FuzzCheck.h"

namespace vorn::fuzz {
namespace {

std::string describe(const KeyEvent& e) {
  return "kind " + std::to_string(static_cast<int>(e.kind)) + " ch " + std::to_string(e.ch) + " scan " +
         std::to_string(e.scan) + " mods " + std::to_string(e.shift) + std::to_string(e.ctrl) +
         std::to_string(e.alt) + " pasted '" + escaped(e.utf8) + "'" +
         " at " + std::to_string(e.row) + "," + std::to_string(e.col) + " mouse " +
         std::to_string(static_cast<int>(e.mouse)) + "/" + std::to_string(e.button);
}

std::vector<std::string> drain(KeyDecoder& decoder, std::vector<std::string> events) {
  while (auto event = decoder.next()) events.push_back(describe(*event));
  return events;
}

// Everything taken at the end, as after the Esc wait.
std::vector<std::string> finish(KeyDecoder& decoder, std::vector<std::string> events) {
  events = drain(decoder, std::move(events));
  decoder.flushIncomplete();
  events = drain(decoder, std::move(events));
  check(!decoder.incomplete(), "bytes still held after flushIncomplete");
  return events;
}

std::vector<std::string> inOneRead(const KeyDecoder& prototype, std::string_view bytes) {
  KeyDecoder decoder = prototype;
  decoder.feed(bytes);
  return finish(decoder, {});
}

// Reads of 1 to 8 bytes, lengths from `seed`, each drained before the next.
std::vector<std::string> inPieces(const KeyDecoder& prototype, std::string_view bytes, unsigned seed) {
  KeyDecoder decoder = prototype;
  std::vector<std::string> events;
  while (!bytes.empty()) {
    seed = seed * 1103515245u + 12345u;
    std::size_t length = std::min<std::size_t>(1 + (seed >> 16) % 8, bytes.size());
    decoder.feed(bytes.substr(0, length));
    bytes.remove_prefix(length);
    events = drain(decoder, std::move(events));
  }
  return finish(decoder, std::move(events));
}

void compare(const std::vector<std::string>& whole, const std::vector<std::string>& pieces, std::string_view bytes) {
  for (std::size_t i = 0; i < std::max(whole.size(), pieces.size()); ++i) {
    std::string a = i < whole.size() ? whole[i] : "(none)";
    std::string b = i < pieces.size() ? pieces[i] : "(none)";
    if (a != b)
      fail("bytes '" + escaped(bytes) + "': key " + std::to_string(i) + " in one read: " + a + "; in pieces: " + b);
  }
}

const KeyDecoder& builtIn() {
  static const KeyDecoder decoder;
  return decoder;
}

const KeyDecoder& withTerminfo() {
  static const KeyDecoder decoder = [] {
    KeyDecoder d;
    d.addTerminfoKeys();
    return d;
  }();
  return decoder;
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("TERM", "xterm-256color", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn::fuzz;
  Bytes input(data, size);
  std::uint8_t mode = input.next();
  std::string_view bytes = input.rest();
  vorn::KeyDecoder prototype = mode & 1 ? withTerminfo() : builtIn();
  prototype.expectAnswers((mode & 2) != 0);
  compare(inOneRead(prototype, bytes), inPieces(prototype, bytes, mode), bytes);
  return 0;
}
