#pragma once
// The services a loop over the lines of the current input makes for every
// line, inline: a printout has millions of lines, and a call apiece would
// cost more than the line's bytes. Unlike the other services only
// pollKeyboard passes through the keyboard poll: the loop calls it on entry
// of each iteration (and of each part that is an operation of its own), as
// the others do on their entry.
#include <string_view>

#include "runtime/files/SymbolicFile.h"
#include "runtime/files/SymbolicFiles.h"
#include "runtime/services/Platform.h"

namespace vorn {

// Made once for a loop; a copy is as good, it refers to the platform in use.
class LineLoop {
 public:
  LineLoop() : p_(&platform()) {}

  void pollKeyboard() { p_->keyboard.pollKeyboard(); }
  bool endOfFile(SymbolicFile file) { return p_->files.endOfFile(file); }
  // readLine in pieces without a copy: the next piece of a line of the
  // current input, a view valid until the next read; false when no byte is
  // left.
  bool readLineView(LineView& piece) { return p_->files.readLineView(piece); }
  bool writeText(std::string_view text) { return p_->files.writeText(text); }
  // writeText for a text known to hold no LF, such as a piece of a line.
  bool writeLinePiece(std::string_view text) { return p_->files.writeLinePiece(text); }
  // writeLinePiece, then writeText of `end`.
  bool writeLinePiece(std::string_view text, std::string_view end) { return p_->files.writeLinePiece(text, end); }

 private:
  Platform* p_;
};

}  // namespace vorn
