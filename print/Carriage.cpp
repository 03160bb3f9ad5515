#include "print/Carriage.h"

#include <cstring>
#include <string_view>

#include "runtime/files/SymbolicFile.h"
#include "runtime/services/Platform.h"

namespace vorn {

namespace {

// The loop passes the keyboard poll on entry of each iteration and of
// carriageControl, as the services do on entry of each operation; inside them
// the symbolic files are used directly, so that a line costs two polls rather
// than one per operation. The platform is looked up once per line and handed
// on.
void pollKeys(Platform& p) { p.keyboard.pollKeyboard(); }  // the services' pollKeyboard

bool atEnd(Platform& p) { return p.files.endOfFile(SymbolicFile::infid); }

// Inline: most writes are a few bytes into the printer's buffer.
[[gnu::always_inline]] inline bool write(Platform& p, std::string_view text) {
  return p.files.writeText(text);
}

// A line's text holds no LF: it goes out without a look for one.
bool writeLineText(Platform& p, std::string_view text) { return p.files.writeLinePiece(text); }

// The line end goes out as one write: "\r" and then "\n" reach the printer as
// 13, 13, 10 either way.
constexpr std::string_view lineEnd = "\r\n";

// One line is read piece by piece, each a view into the reading buffer, so
// that a line of any length prints in the memory of one block and no byte is
// copied on its way from the file to the printer's buffer.
class LineReader {
 public:
  explicit LineReader(Platform& p) : p_(p) {}
  Platform& platform() { return p_; }
  // The first piece of the next line; false when no byte is left.
  bool start() {
    cut_ = false;
    exhausted_ = !p_.files.readLineView(piece_);
    return !exhausted_;
  }
  // A read gave nothing although the file was not at its end (a read error):
  // the printout ends there rather than printing empty lines for ever.
  bool exhausted() const { return exhausted_; }
  // The next piece of the same line; false after its last piece. A line of
  // gigabytes is one iteration, so the keyboard is watched per piece too.
  bool more() {
    if (piece_.lineEnds) return false;
    pollKeys(p_);
    return p_.files.readLineView(piece_);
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
    const void* zero = std::memchr(text.data(), '\0', text.size());
    if (!zero) return text;
    cut_ = true;
    return text.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()));
  }
  bool lastPiece() const { return piece_.lineEnds; }

 private:
  Platform& p_;
  LineView piece_;
  bool cut_ = false;
  bool exhausted_ = false;
};

// Writes the rest of a line after its first piece; false when a write fails
// (the rest of the line is still read, so printing goes on with the next).
bool printRest(LineReader& reader, std::string_view text) {
  Platform& p = reader.platform();
  for (;;) {
    if (reader.lastPiece()) return p.files.writeLinePiece(text, lineEnd);
    if (!writeLineText(p, text)) {
      reader.skipRest();
      return false;
    }
    if (!reader.more()) return write(p, lineEnd);
    text = reader.printable();
  }
}

// A line with content: its control character's advance, then its text.
// Fails at the end of the file, on an empty line (which stays consumed) and
// when a write fails. Flattened: the calls it makes for every line
// (carriageControl, the reads and writes) are most of the loop's time.
[[gnu::flatten]] bool printLineWithContent(LineReader& reader) {
  if (atEnd(reader.platform())) return false;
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

// An empty line (no control character): a line end, unless it was the last
// of the file.
bool printEmptyLine(Platform& p) {
  if (atEnd(p)) return false;
  return write(p, lineEnd);
}

}  // namespace

bool printLines() {
  Platform& p = platform();
  LineReader reader(p);
  for (;;) {
    pollKeys(p);
    if (printLineWithContent(reader)) continue;
    if (reader.exhausted()) return true;
    if (printEmptyLine(p)) continue;
    return atEnd(p);
  }
}

bool carriageControl(char control) {
  Platform& p = platform();
  pollKeys(p);
  if (control == '0') return write(p, lineEnd);
  if (control == '1') return write(p, "\f");
  return true;
}

}  // namespace vorn
