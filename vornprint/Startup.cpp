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

// The file exists: print it.
PrintOutcome printNamedFile(const Text& accessName) {
  pollKeyboard();
  if (!fileExists(accessName)) return PrintOutcome::unopened;
  writeText("\nPrinting ");
  writeText(accessName);
  writeText(" . . .\n");
  if (!openRead(SymbolicFile::infid, accessName).ok()) return PrintOutcome::unopened;
  selectInput(SymbolicFile::infid);
  namePrintout(accessName);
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

// The file cannot be opened, for whatever reason: say so and wait for a key.
bool reportMissingFile(const Text& givenName) {
  pollKeyboard();
  selectScreenAndKeyboard();
  writeText("\nFile ");
  writeText(givenName);
  writeText(" not found.\n");
  writeText("\nStrike any key to continue");
  readChar();  // any key ends the program, the end-of-input key too
  return true;
}

}  // namespace

void printMain() {
  pollKeyboard();
  clearWindow();
  printFile(toUpperCase(commandLine()));
}

bool printFile(const Text& givenName) {
  pollKeyboard();
  PrintOutcome outcome = printNamedFile(stripLeadingBlanks(givenName));
  if (outcome == PrintOutcome::unopened) return reportMissingFile(givenName);
  return outcome == PrintOutcome::printed;
}

}  // namespace vorn
