#include "vornprint/Carriage.h"

#include <cstring>
#include <string_view>

#include "runtime/files/SymbolicFile.h"
#include "runtime/services/LineLoop.h"

namespace vorn {

namespace {

// The line end goes out as one write: "\r" and then "\n" reach the printer as
// 13, 13, 10 either way.
constexpr std::string_view lineEnd = "\r\n";

// carriageControl on the loop's services.
[[gnu::always_inline]] inline bool carriageControl(LineLoop loop, char control) {
  loop.pollKeyboard();
  if (control == '0') return loop.writeText(lineEnd);
  if (control == '1') return loop.writeText("\f");
  return true;
}

// One line is read piece by piece, each a view into the reading buffer, so
// that a line of any length prints in the memory of one block and no byte is
// copied on its way from the file to the printer's buffer.
class LineReader {
 public:
  explicit LineReader(LineLoop loop) : loop_(loop) {}
  LineLoop loop() const { return loop_; }
  // The first piece of the next line; false when no byte is left.
  bool start() {
    cut_ = false;
    exhausted_ = !loop_.readLineView(piece_);
    return !exhausted_;
  }
  // A read gave nothing although the file was not at its end (a read error):
  // the printout ends there rather than printing empty lines for ever.
  bool exhausted() const { return exhausted_; }
  // The next piece of the same line; false after its last piece. A line of
  // gigabytes is one iteration, so the keyboard is watched per piece too.
  bool more() {
    if (piece_.lineEnds) return false;
    loop_.pollKeyboard();
    return loop_.readLineView(piece_);
  }
  // Reads what remains of the line without using it.
  void skipRest() {
    while (more()) {
    }
  }
  // The printable part of the current piece: a line's text ends at its
  // first byte 0, so nothing after one is printed.
  std::string_view printable() {
    std::string_view text = piece_.text;
    if (cut_) return text.substr(0, 0);
    if (!piece_.zero) return text;
    cut_ = true;
    return text.substr(0, static_cast<std::size_t>(
                              static_cast<const char*>(std::memchr(text.data(), '\0', text.size())) - text.data()));
  }
  bool lastPiece() const { return piece_.lineEnds; }

 private:
  LineLoop loop_;
  LineView piece_;
  bool cut_ = false;
  bool exhausted_ = false;
};

// Writes the rest of a line after its first piece; false when a write fails
// (the rest of the line is still read, so printing goes on with the next).
bool printRest(LineReader& reader, std::string_view text) {
  LineLoop loop = reader.loop();
  for (;;) {
    if (reader.lastPiece()) return loop.writeLinePiece(text, lineEnd);
    if (!loop.writeLinePiece(text)) {
      reader.skipRest();
      return false;
    }
    if (!reader.more()) return loop.writeText(lineEnd);
    text = reader.printable();
  }
}

// A line with content: its control character's advance, then its text.
// Fails at the end of the file, on an empty line (which stays consumed) and
// when a write fails. Flattened: the calls it makes for every line
// (carriageControl, the reads and writes) are most of the loop's time.
[[gnu::flatten]] bool printLineWithContent(LineReader& reader) {
  if (reader.loop().endOfFile(SymbolicFile::infid)) return false;
  if (!reader.start()) return false;
  std::string_view text = reader.printable();
  if (text.empty()) {
    reader.skipRest();
    return false;
  }
  if (!carriageControl(reader.loop(), text.front())) {
    reader.skipRest();
    return false;
  }
  return printRest(reader, text.substr(1));
}

// An empty line (no control character): a line end, unless it was the last
// of the file.
bool printEmptyLine(LineLoop loop) {
  if (loop.endOfFile(SymbolicFile::infid)) return false;
  return loop.writeText(lineEnd);
}

}  // namespace

bool printLines() {
  LineLoop loop;
  LineReader reader(loop);
  for (;;) {
    loop.pollKeyboard();
    if (printLineWithContent(reader)) continue;
    if (reader.exhausted()) return true;
    if (printEmptyLine(loop)) continue;
    return loop.endOfFile(SymbolicFile::infid);
  }
}

bool carriageControl(char control) { return carriageControl(LineLoop(), control); }

}  // namespace vorn
