/*
 * Gives programs plain functions over the one installed platform: windows go to its screen, texts
 * and files to its symbolic files. A call made through entered() polls the keyboard before its
 * work, so a loop of such calls keeps polling without asking for it. writeText names no file: it
 * writes to the output selectOutput chose, so that choice has to come first.
 */
#include "runtime/services/Services.h"

#include <cstdint>

#include "runtime/host/HostFile.h"
#include "runtime/core/Utf8Locale.h"
#include "runtime/host/HostNames.h"
#include "runtime/screen/TextCells.h"
#include "runtime/services/Platform.h"

namespace vorn {

namespace {

// Every operation passes the keyboard poll on its way in.
Platform& entered() {
  Platform& p = platform();
  p.keyboard.pollKeyboard();
  return p;
}

// Keeps the low eight bits: 263 becomes 7.
std::uint8_t attributeByte(int attribute) { return static_cast<std::uint8_t>(attribute); }

}  // namespace

void openWindow(int number, int attribute, int frameAttribute, std::string_view header, int row,
                int col, int height, int width) {
  entered().screen.openWindow(number, attributeByte(attribute), attributeByte(frameAttribute),
                              header, row, col, height, width);
}

bool removeWindow() { return entered().screen.removeWindow(); }

void clearWindow() { entered().screen.clearWindow(); }

void setWindowAttribute(int attribute) { entered().screen.setWindowAttribute(attributeByte(attribute)); }

bool writeText(std::string_view text) { return entered().files.writeText(text); }

std::optional<Text> readLine() { return entered().files.readLine(); }

std::optional<char> readChar() { return entered().files.readChar(); }

// Goes straight to the screen, whatever output is selected, and in the charset that nameColumns
// and nameEnd measure with, so that widths worked out there fit what is drawn here.
void writeName(std::string_view text) { entered().screen.writeText(text, nameCharset()); }

std::size_t nameColumns(std::string_view text) { return textColumns(text, nameCharset()); }

Text nameEnd(std::string_view name, std::size_t columns) { return Text(textEndInColumns(name, nameCharset(), columns)); }

Text commandLine() {
  Platform& p = entered();
  Text tail;
  for (const std::string& argument : p.arguments) {
    // The space goes before each word, the first too: "a" and "b" give " a b", and no words give
    // an empty text.
    tail += ' ';
    tail += argument;
  }
  return tail;
}

std::optional<LineColumn> startPosition() { return entered().startPosition; }

void pollKeyboard() { platform().keyboard.pollKeyboard(); }

Status openRead(SymbolicFile file, const Text& name) { return entered().files.openRead(file, name); }

Status openWrite(SymbolicFile file, const Text& name, LineEnds lineEnds) {
  return entered().files.openWrite(file, name, lineEnds);
}

void selectInput(SymbolicFile file) { entered().files.selectInput(file); }

void selectOutput(SymbolicFile file) { entered().files.selectOutput(file); }

void flushFile(SymbolicFile file) { entered().files.flushFile(file); }

void closeFile(SymbolicFile file) { entered().files.closeFile(file); }

bool endOfFile(SymbolicFile file) { return entered().files.endOfFile(file); }

bool fileExists(const Text& name) { return entered().files.fileExists(name); }

Status openStandardInput(SymbolicFile file) { return entered().files.openStandardInput(file); }

// Asks the host alone, without looking up the platform.
bool standardInputIsTerminal() { return host::standardInputIsTerminal(); }

void namePrintout(const Text& title) { entered().files.namePrintout(title); }

// This and the three calls below reach the platform without the poll of entered(). saveText relies
// on two of them after its writing: lastFailure to tell a failed read of the text from a refused
// write, commitFile to complete the file.
void gotoXY(int row, int column) { platform().screen.gotoXY(row, column); }

Status lastFailure(SymbolicFile file) { return platform().files.lastFailure(file); }

Status commitFile(SymbolicFile file) { return platform().files.commitFile(file); }

Status deviceStatus(SymbolicFile file) { return platform().files.deviceStatus(file); }

}  // namespace vorn
