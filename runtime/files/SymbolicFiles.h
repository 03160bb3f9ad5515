#pragma once
// The symbolic files: the four devices and ten files, the current input and
// output, text mode (LF out as CR LF, CR dropped on reading) and buffered
// output. A write the host refuses makes the writing operation fail.
// CON, PRN, LPT1 and COM1 (any case) as a file name bind the file to the
// console (keyboard for reading, screen for writing), the printer or the
// serial port; the device's own buffered output is shared.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Status.h"
#include "runtime/core/Text.h"
#include "runtime/files/SymbolicFile.h"
#include "runtime/host/Printer.h"
#include "runtime/host/TextOutput.h"
#include "runtime/host/TextReader.h"
#include "runtime/keyboard/Keyboard.h"
#include "runtime/screen/Screen.h"

namespace vorn {

// Part of a line read from a file: a line longer than the reading buffer comes
// in pieces, `lineEnds` false on all but the last.
struct LinePiece {
  Text text;
  bool lineEnds = true;
};

// The same as a view: valid only until the next read of the same input;
// `zero` tells whether the piece holds a byte 0.
using LineView = host::LineView;

class SymbolicFiles {
 public:
  SymbolicFiles(Screen& screen, Keyboard& keyboard);
  // Device output still held goes out (the print job is handed over); a file
  // that closeAll did not complete keeps its old content.
  ~SymbolicFiles();

  // Error 1010 when `file` is open (the four devices are always open).
  // Regular files only (a directory, FIFO or device file is refused at once);
  // PRN and LPT1 cannot be read.
  Status openRead(SymbolicFile file, const Text& name);
  // openRead of standard input (a pipe or a file; a terminal is refused).
  Status openStandardInput(SymbolicFile file);
  // For a regular file the old content stays until commitFile (or closeFile)
  // completes the new one: the file is replaced whole or not at all. Its
  // lines end as `lineEnds` says; a device's always in CR LF.
  Status openWrite(SymbolicFile file, const Text& name, LineEnds lineEnds = LineEnds::crlf);
  void selectInput(SymbolicFile file);   // error 1011
  void selectOutput(SymbolicFile file);  // error 1012
  void flushFile(SymbolicFile file);
  // Closes; a file written is completed if every write succeeded, otherwise
  // the old content stays. The current input or output falls back to
  // keyboard or screen. No effect on the four devices.
  void closeFile(SymbolicFile file);
  // closeFile that tells whether everything written reached the file; on
  // failure the old content is intact. On a device it only reports, as
  // deviceStatus does.
  Status commitFile(SymbolicFile file);
  // No data left; never for the keyboard; true for a file not open for reading.
  bool endOfFile(SymbolicFile file) {
    if (file == input_ && inputReader_) return inputReader_->atEnd();
    return endOfAnyFile(file);
  }
  // The name opens for reading: CON yes, PRN and LPT1 no, COM1 when the
  // serial port opens.
  bool fileExists(const Text& name);

  // The current output and input. These only tell whether they succeeded (a
  // print loop makes several calls per line); lastFailure tells why not.
  bool writeText(std::string_view text) {
    if (outputText_ && outputText_->write(text)) return true;
    return writeAnyText(text);
  }
  // writeText for a text known to hold no LF (a piece of a line read, or a
  // part of one): it needs no look for line feeds.
  bool writeLinePiece(std::string_view text) {
    if (outputText_ && outputText_->writeWithoutLineFeeds(text)) return true;
    return writeAnyText(text);
  }
  // writeLinePiece, then writeText of `end`.
  bool writeLinePiece(std::string_view text, std::string_view end) {
    if (outputText_ && outputText_->writeWithoutLineFeeds(text, end)) return true;
    return writeAnyText(text) && writeAnyText(end);
  }
  // Bytes of a file already in the current output's form (a text held as
  // pieces over it being saved), after what was written before.
  bool writeFileBytes(int fd, std::uint64_t offset, std::uint64_t length);
  // Gives up writing `file`: a file keeps its old content.
  void abandonFile(SymbolicFile file);
  std::optional<Text> readLine();               // keyboard: echoed line editing
  // Files, in bounded memory: the next piece of a line into `piece`, reusing
  // its storage (the print loop reads millions of lines); false at the end.
  bool readLinePiece(LinePiece& piece);
  // The same without a copy: a view into the reading buffer.
  bool readLineView(LineView& piece) {
    if (inputReader_ && inputReader_->readLineView(piece)) return true;
    return readAnyLineView(piece);
  }
  std::optional<char> readChar();

  // The last failure of an operation on `file` (ok when none failed).
  const Status& lastFailure(SymbolicFile file) const;
  // Writes out what `file` holds and, for the printer, hands the job over
  // (the next byte starts a new one); tells why the device refused output,
  // if it did: "no printer is set up", the print service's reason, or the
  // system's reason for a refused write.
  Status deviceStatus(SymbolicFile file);
  // The title of the printouts from now on, as the print queue shows them.
  void namePrintout(const Text& title);
  // The printout under way is cancelled: nothing more of it is printed (a
  // break stops the paper).
  void abandonPrintout();

  // The program's end: held output goes out, files 5 to 14 are closed (and
  // completed as by closeFile), the print job is handed over.
  void closeAll();

  struct Channel;  // defined in SymbolicFiles.cpp

 private:
  Channel& channel(SymbolicFile file);
  const Channel& channel(SymbolicFile file) const;
  // Where a file's data really goes: the device channel for a file bound to
  // PRN, LPT1 or COM1, the file's own channel otherwise.
  Channel& target(Channel& c);
  Status openSerialInput();
  // The reader of a file open for reading (the serial input opened on first
  // use); null when there is none.
  host::TextReader* readerFor(Channel& c);
  Status finishChannel(Channel& c);
  Status failed(Channel& c, Status failure);
  bool writeToConsole(std::string_view text);
  // endOfFile, writeText and readLineView for every kind of file, and where
  // the quick way found no data or a refused write.
  bool endOfAnyFile(SymbolicFile file);
  bool writeAnyText(std::string_view text);
  bool readAnyLineView(LineView& piece);
  bool readConsoleLineView(LineView& piece);
  // The quick ways in: the current input's reader and the current output's
  // buffer when they are a host file's or a device's (null otherwise).
  void findCurrentStreams();

  Screen& screen_;
  Keyboard& keyboard_;
  std::array<std::unique_ptr<Channel>, symbolicFileCount + 1> channels_;
  SymbolicFile input_ = SymbolicFile::keyboard;
  SymbolicFile output_ = SymbolicFile::screen;
  Text consoleLine_;  // what readLineView gave from the keyboard
  host::TextReader* inputReader_ = nullptr;
  host::TextOutput* outputText_ = nullptr;
  host::Printer* printer_ = nullptr;  // the binding under the printer's output
};

}  // namespace vorn
