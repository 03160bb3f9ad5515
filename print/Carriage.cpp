#include "print/Carriage.h"

#include <cstring>
#include <string_view>

#include "runtime/files/SymbolicFile.h"
#include "runtime/services/Platform.h"
#include "runtime/services/Services.h"

namespace vorn {

namespace {

// The loop passes the keyboard poll where the system says, on entry of each
// iteration and of carriageControl; inside them the symbolic files are used
// directly, so that a line costs two polls rather than one per operation.
SymbolicFiles& files() { return platform().files; }

bool atEnd() { return files().endOfFile(SymbolicFile::infid); }

bool write(std::string_view text) { return files().writeText(text); }

// A line's text holds no LF: it goes out without a look for one.
bool writeLineText(std::string_view text) { return files().writeLinePiece(text); }

// The line end goes out as one write: "\r" and then "\n" reach the printer as
// 13, 13, 10 either way.
constexpr std::string_view lineEnd = "\r\n";

// One line is read piece by piece, each a view into the reading buffer, so
// that a line of any length prints in the memory of one block and no byte is
// copied on its way from the file to the printer's buffer.
class LineReader {
 public:
  // The first piece of the next line; false when no byte is left.
  bool start() {
    cut_ = false;
    exhausted_ = !files().readLineView(piece_);
    return !exhausted_;
  }
  // A read gave nothing although the file was not at its end (a read error):
  // the printout ends there rather than printing empty lines for ever.
  bool exhausted() const { return exhausted_; }
  // The next piece of the same line; false after its last piece. A line of
  // gigabytes is one iteration, so the keyboard is watched per piece too.
  bool more() {
    if (piece_.lineEnds) return false;
    pollKeyboard();
    return files().readLineView(piece_);
  }
  // Reads what remains of the line without using it.
  void skipRest() {
    while (more()) {
    }
  }
  // The printable part of the current piece (up to a byte 0 of this line).
  std::string_view printable() {
    if (cut_) return {};
    if (piece_.zeroAt == std::string_view::npos) return piece_.text;
    cut_ = true;
    return piece_.text.substr(0, piece_.zeroAt);
  }
  bool lastPiece() const { return piece_.lineEnds; }

 private:
  LineView piece_;
  bool cut_ = false;
  bool exhausted_ = false;
};

// Writes the rest of a line after its first piece; false when a write fails
// (the rest of the line is still read, so printing goes on with the next).
bool printRest(LineReader& reader, std::string_view text) {
  for (;;) {
    if (reader.lastPiece()) return writeLineText(text) && write(lineEnd);
    if (!writeLineText(text)) {
      reader.skipRest();
      return false;
    }
    if (!reader.more()) return write(lineEnd);
    text = reader.printable();
  }
}

// Alternative 1: a line with content. Fails at the end of the file, on an
// empty line (which stays consumed) and when a write fails.
bool printLineWithContent(LineReader& reader) {
  if (atEnd()) return false;
  if (!reader.start()) return false;
  std::string_view text = reader.printable();
  if (text.empty()) {
    reader.skipRest();
    return false;
  }
  if (!carriageControl(text.front())) {
    reader.skipRest();
    return false;
  }
  return printRest(reader, text.substr(1));
}

// Alternative 2: an empty line, unless it was the last of the file.
bool printEmptyLine() {
  if (atEnd()) return false;
  return write(lineEnd);
}

}  // namespace

bool printLines() {
  LineReader reader;
  for (;;) {
    pollKeyboard();
    if (printLineWithContent(reader)) continue;
    if (reader.exhausted()) return true;
    if (printEmptyLine()) continue;
    return atEnd();
  }
}

bool carriageControl(char control) {
  pollKeyboard();
  if (control == '0') return write(lineEnd);
  if (control == '1') return write("\f");
  return true;
}

}  // namespace vorn
