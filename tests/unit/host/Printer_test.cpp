/*
 * Runs the printer sink and the serial port against files in a fresh directory, with an
 * environment variable naming the file. Bytes go in through send, finish closes the job, and the
 * file is read back to see what arrived. The variable has to be in place before the first send,
 * since that is when the target gets opened. Refusals are compared by the system's own error text.
 */
#include "runtime/host/Printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/host/SerialPort.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

namespace vorn::host {
namespace {

using test::readFile;
using test::ScopedEnv;
using test::TempDir;
using test::writeFile;

std::unique_ptr<ByteSink> printerOutput() { return std::make_unique<Printer>(); }

TEST(Printer, FileInVornPrinterGetsEveryByteAppended) {
  TempDir dir;
  writeFile(dir / "printout", "before|");
  ScopedEnv printer("VORN_PRINTER", (dir / "printout").c_str());
  auto sink = printerOutput();
  // The length is given because the text holds a byte 0, at which a plain literal would end: 6
  // bytes here, and with the 7 of "before|" the 13 expected below.
  EXPECT_TRUE(sink->send(std::string_view("\f\r\r\n\0x", 6)).ok());
  EXPECT_TRUE(sink->finish().ok());
  EXPECT_EQ(readFile(dir / "printout"), std::string("before|\f\r\r\n\0x", 13));
}

TEST(Printer, NotTouchedBeforeTheFirstByte) {
  TempDir dir;
  ScopedEnv printer("VORN_PRINTER", (dir / "printout").c_str());
  EXPECT_TRUE(printerOutput()->finish().ok());
  EXPECT_FALSE(std::filesystem::exists(dir / "printout"));
}

TEST(Printer, UnwritableFileIsRefusedWithTheReason) {
  TempDir dir;
  ScopedEnv printer("VORN_PRINTER", (dir / "no/such/dir").c_str());
  // The sink itself is made without complaint; the missing parent directory shows up at the first
  // send.
  EXPECT_EQ(printerOutput()->send("x").reason(), "No such file or directory");
}

TEST(Printer, FifoWithoutReaderIsRefusedNotWaitedFor) {
  TempDir dir;
  ::mkfifo((dir / "fifo").c_str(), 0600);
  ScopedEnv printer("VORN_PRINTER", (dir / "fifo").c_str());
  // A blocking open for writing would hang the test here, as a FIFO waits for a reader.
  EXPECT_EQ(printerOutput()->send("x").reason(), "No such device or address");
}

// Each finish ends a job; the next byte opens the next, which a printer file
// gets appended.
TEST(Printer, EveryPrintoutIsAJobOfItsOwn) {
  TempDir dir;
  ScopedEnv printer("VORN_PRINTER", (dir / "printout").c_str());
  auto sink = printerOutput();
  EXPECT_TRUE(sink->send("one").ok());
  EXPECT_TRUE(sink->finish().ok());
  // Changed while the sink lives: the target must be looked up again for the second job, not
  // remembered from the first.
  ScopedEnv moved("VORN_PRINTER", (dir / "second").c_str());
  EXPECT_TRUE(sink->send("two").ok());
  EXPECT_TRUE(sink->finish().ok());
  EXPECT_EQ(readFile(dir / "printout"), "one");
  EXPECT_EQ(readFile(dir / "second"), "two");
}

// No printer file and no local print service (its socket is missing): the
// printer device, which is not there either.
TEST(Printer, NothingSetUp) {
  // With a real device the send could succeed, or print.
  if (::access("/dev/lp0", F_OK) == 0) GTEST_SKIP() << "this machine has /dev/lp0";
  ScopedEnv printer("VORN_PRINTER", nullptr);
  ScopedEnv service("CUPS_SERVER", "/nonexistent/print-service.sock");
  Status sent = printerOutput()->send("x");
  EXPECT_FALSE(sent.ok());
  EXPECT_EQ(sent.reason(), noPrinterReason);
}

TEST(SerialPort, VornCom1FileBothWays) {
  TempDir dir;
  writeFile(dir / "com1", "AT\r\n");
  ScopedEnv com1("VORN_COM1", (dir / "com1").c_str());
  auto input = openSerialInput();
  ASSERT_TRUE(input.ok()) << input.reason();
  std::string line;
  bool lineEnds;
  ASSERT_TRUE((*input)->readLinePiece(line, lineEnds));
  EXPECT_EQ(line, "AT");
  // Appended behind the bytes already there, while the input still has the same file open.
  EXPECT_TRUE(serialOutput()->send("OK\r\n").ok());
  EXPECT_EQ(readFile(dir / "com1"), "AT\r\nOK\r\n");
}

}  // namespace
}  // namespace vorn::host
