#include "runtime/host/Printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/host/SerialPort.h"
#include "tests/unit/host/TempDir.h"

namespace vorn::host {
namespace {

using testing::readFile;
using testing::ScopedEnv;
using testing::TempDir;
using testing::writeFile;

std::unique_ptr<ByteSink> printerOutput() { return std::make_unique<Printer>(); }

bool send(ByteSink& sink, const std::string& bytes, std::string& error) {
  return sink.send(bytes.data(), bytes.size(), error);
}

TEST(Printer, FileInVornPrinterGetsEveryByteAppended) {
  TempDir dir;
  writeFile(dir / "printout", "before|");
  ScopedEnv printer("VORN_PRINTER", (dir / "printout").c_str());
  auto sink = printerOutput();
  std::string error;
  EXPECT_TRUE(send(*sink, std::string("\f\r\r\n\0x", 6), error));
  EXPECT_TRUE(sink->finish(error));
  EXPECT_EQ(readFile(dir / "printout"), std::string("before|\f\r\r\n\0x", 13));
}

TEST(Printer, NotTouchedBeforeTheFirstByte) {
  TempDir dir;
  ScopedEnv printer("VORN_PRINTER", (dir / "printout").c_str());
  std::string error;
  EXPECT_TRUE(printerOutput()->finish(error));
  EXPECT_FALSE(std::filesystem::exists(dir / "printout"));
}

TEST(Printer, UnwritableFileIsRefusedWithTheReason) {
  TempDir dir;
  ScopedEnv printer("VORN_PRINTER", (dir / "no/such/dir").c_str());
  auto sink = printerOutput();
  std::string error;
  EXPECT_FALSE(send(*sink, "x", error));
  EXPECT_EQ(error, "No such file or directory");
}

TEST(Printer, FifoWithoutReaderIsRefusedNotWaitedFor) {
  TempDir dir;
  ::mkfifo((dir / "fifo").c_str(), 0600);
  ScopedEnv printer("VORN_PRINTER", (dir / "fifo").c_str());
  std::string error;
  EXPECT_FALSE(send(*printerOutput(), "x", error));
  EXPECT_EQ(error, "No such device or address");
}

// Each finish ends a job; the next byte opens the next, which a printer file
// gets appended.
TEST(Printer, EveryPrintoutIsAJobOfItsOwn) {
  TempDir dir;
  ScopedEnv printer("VORN_PRINTER", (dir / "printout").c_str());
  auto sink = printerOutput();
  std::string error;
  EXPECT_TRUE(send(*sink, "one", error));
  EXPECT_TRUE(sink->finish(error));
  ScopedEnv moved("VORN_PRINTER", (dir / "second").c_str());
  EXPECT_TRUE(send(*sink, "two", error));
  EXPECT_TRUE(sink->finish(error));
  EXPECT_EQ(readFile(dir / "printout"), "one");
  EXPECT_EQ(readFile(dir / "second"), "two");
}

// No printer file and no local print service (its socket is missing): the
// printer device, which is not there either.
TEST(Printer, NothingSetUp) {
  if (::access("/dev/lp0", F_OK) == 0) GTEST_SKIP() << "this machine has /dev/lp0";
  ScopedEnv printer("VORN_PRINTER", nullptr);
  ScopedEnv service("CUPS_SERVER", "/nonexistent/print-service.sock");
  std::string error;
  EXPECT_FALSE(send(*printerOutput(), "x", error));
  EXPECT_EQ(error, noPrinterReason);
}

TEST(SerialPort, VornCom1FileBothWays) {
  TempDir dir;
  writeFile(dir / "com1", "AT\r\n");
  ScopedEnv com1("VORN_COM1", (dir / "com1").c_str());
  std::string error;
  auto input = openSerialInput(error);
  ASSERT_NE(input, nullptr) << error;
  std::string line;
  bool lineEnds;
  ASSERT_TRUE(input->readLinePiece(line, lineEnds));
  EXPECT_EQ(line, "AT");
  EXPECT_TRUE(send(*serialOutput(), "OK\r\n", error));
  EXPECT_EQ(readFile(dir / "com1"), "AT\r\nOK\r\n");
}

}  // namespace
}  // namespace vorn::host
