#include "vornprint/Startup.h"

#include <optional>
#include <string>

#include "vornprint/Carriage.h"
#include "runtime/core/Texts.h"
#include "runtime/files/SymbolicFile.h"
#include "runtime/services/Services.h"

namespace vorn {

namespace {

void selectScreenAndKeyboard() {
  selectOutput(SymbolicFile::screen);
  selectInput(SymbolicFile::keyboard);
}

// Why the printer did not take the printout, if it did not: a refused write
// during the loop, or the device's own verdict once it has everything.
std::optional<std::string> printerFault(bool linesPrinted) {
  Status verdict = deviceStatus(SymbolicFile::printer);
  if (!verdict.ok()) return verdict.reason();
  if (linesPrinted) return std::nullopt;
  std::string reason = lastFailure(SymbolicFile::printer).reason();
  return reason.empty() ? std::string("it refused the data") : reason;
}

// A printout that did not go out must not look as if it had. The report
// breaks between words; a full row would move on to the next by itself.
void reportPrinterFault(const std::string& reason) {
  constexpr std::size_t reportWidth = 79;
  writeText("\n");
  Text report = "The printer did not accept the output: " + reason + (reason.ends_with('.') ? "" : ".");
  for (const Text& line : breakAtBlanks(report, reportWidth)) {
    writeText(line);
    writeText("\n");
  }
}

// How printing a named file went.
enum class PrintOutcome {
  unopened,  // the file could not be opened: the missing-file report follows
  printed,   // the printout reached the printer
  refused,   // the printer did not accept it; the report says why
};

// What is printed, and the names it goes by.
struct PrintSource {
  std::optional<Text> accessName;  // the file's name as given, no leading blanks; none: standard input
  Text shownName;                  // "Printing NAME", the print queue's title
  Text reportedName;               // "File NAME not found."
};

PrintSource namedFile(const Text& givenName) {
  Text accessName = stripLeadingBlanks(givenName);
  return {accessName, toUpperCase(accessName), toUpperCase(givenName)};
}

PrintSource standardInput() { return {std::nullopt, "(standard input)", "(standard input)"}; }

// A terminal as standard input gives no text to print: its keys are the
// keyboard's.
bool sourceExists(const PrintSource& source) {
  return source.accessName ? fileExists(*source.accessName) : !standardInputIsTerminal();
}

Status openSource(const PrintSource& source) {
  if (source.accessName) return openRead(SymbolicFile::infid, *source.accessName);
  return openStandardInput(SymbolicFile::infid);
}

// The source is there: print it.
PrintOutcome printSource(const PrintSource& source) {
  pollKeyboard();
  if (!sourceExists(source)) return PrintOutcome::unopened;
  writeText("\nPrinting ");
  writeText(source.shownName);
  writeText(" . . .\n");
  // A pipe may bring nothing for a while: the line shows before the wait.
  if (!source.accessName) flushFile(SymbolicFile::screen);
  if (!openSource(source).ok()) return PrintOutcome::unopened;
  selectInput(SymbolicFile::infid);
  namePrintout(source.shownName);
  selectOutput(SymbolicFile::printer);
  // Committed: nothing from here on leads to the missing-file report.
  bool linesPrinted = printLines();
  flushFile(SymbolicFile::printer);
  std::optional<std::string> fault = printerFault(linesPrinted);
  selectScreenAndKeyboard();
  closeFile(SymbolicFile::infid);
  if (!fault) return PrintOutcome::printed;
  reportPrinterFault(*fault);
  return PrintOutcome::refused;
}

// The source cannot be opened, for whatever reason: say so and wait for a key.
void reportMissingFile(const Text& reportedName) {
  pollKeyboard();
  selectScreenAndKeyboard();
  writeText("\nFile ");
  writeText(reportedName);
  writeText(" not found.\n");
  writeText("\nStrike any key to continue");
  readChar();  // any key ends the program, the end-of-input key too
}

ProgramOutcome print(const PrintSource& source) {
  pollKeyboard();
  switch (printSource(source)) {
    case PrintOutcome::printed: return ProgramOutcome::done;
    case PrintOutcome::refused: return ProgramOutcome::refused;
    case PrintOutcome::unopened: break;
  }
  reportMissingFile(source.reportedName);
  return ProgramOutcome::nothingDone;
}

}  // namespace

ProgramOutcome printMain() {
  pollKeyboard();
  clearWindow();
  Text givenName = commandLine();
  // " -": the one argument "-".
  if (givenName == " -" || (givenName.empty() && !standardInputIsTerminal())) return print(standardInput());
  return printFile(givenName);
}

ProgramOutcome printFile(const Text& givenName) { return print(namedFile(givenName)); }

}  // namespace vorn
