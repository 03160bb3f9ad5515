/*
 * Checks how the print loop turns the first character of each line into a paper advance and sends
 * the rest to the printer. Each test writes an input file, runs it through printLines by way of
 * the fixture and compares the bytes that reached the printer. A table covers the control
 * characters, empty lines and byte 0, while two further tests use lines long enough to be read in
 * pieces.
 */
#include "vornprint/Carriage.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "runtime/host/TextReader.h"
#include "runtime/services/Services.h"
#include "tests/unit/vornprint/PrintFixture.h"

namespace vorn::test {
namespace {

using namespace std::string_literals;

class CarriageTest : public PrintFixture {
 protected:
  // What the print loop sends to the printer for a file holding `input`.
  std::string printed(const std::string& input) {
    writeFile("input.lst", input);
    // The input file is written before the start, and both files are selected before printLines,
    // which takes no arguments and works on the current selection.
    start();
    EXPECT_TRUE(openRead(SymbolicFile::infid, path("input.lst")).ok());
    selectInput(SymbolicFile::infid);
    selectOutput(SymbolicFile::printer);
    EXPECT_TRUE(printLines());
    // The loop must have read the input to its end, not just stopped early with matching output.
    EXPECT_TRUE(endOfFile(SymbolicFile::infid));
    // Flushed before printerBytes() looks at the output, so that buffered text is counted too.
    flushFile(SymbolicFile::printer);
    closeFile(SymbolicFile::infid);
    return printerBytes();
  }
};

struct Case {
  const char* what;
  std::string input;
  std::string printer;
};

// What ends a printed line. The same bytes serve as the extra advance for a zero, so "0TOTAL"
// gives end, the text and end again.
const std::string end = "\r\r\n";

class CarriageTable : public CarriageTest, public testing::WithParamInterface<Case> {};

TEST_P(CarriageTable, SendsTheAdvanceThenTheTextThenALineEnd) {
  EXPECT_EQ(printed(GetParam().input), GetParam().printer) << GetParam().what;
}

// An empty line prints a line end, except when it is the last in the file: three line feeds alone
// give two ends. Inputs with a byte 0 carry the s suffix, because a plain literal would be cut
// there when it becomes a string.
INSTANTIATE_TEST_SUITE_P(
    Lines, CarriageTable,
    testing::Values(
        Case{"empty file", "", ""},
        Case{"blank control", " HELLO\n", "HELLO" + end},
        Case{"zero: double spacing", "0TOTAL\n", end + "TOTAL" + end},
        Case{"zero alone", "0\n", end + end},
        Case{"one: new page", "1TITLE\n", "\fTITLE" + end},
        Case{"one alone", "1\n", "\f" + end},
        Case{"first line one ejects before anything", "1A\n B\n", "\fA" + end + "B" + end},
        Case{"a letter is consumed", "WORD\n", "ORD" + end},
        Case{"plus is no overprint", " A\n+B\n", "A" + end + "B" + end},
        Case{"other digits, control codes", "2X\n\x1bY\n", "X" + end + "Y" + end},
        Case{"one character prints an empty line", "X\n", end},
        Case{"empty line between", " A\n\n B\n", "A" + end + end + "B" + end},
        Case{"several empty lines", " A\n\n\n\n B\n", "A" + end + end + end + end + "B" + end},
        Case{"last empty line prints nothing", " A\n\n", "A" + end},
        Case{"only empty lines", "\n\n\n", end + end},
        Case{"no final line feed", " A\n B", "A" + end + "B" + end},
        Case{"Ctrl-Z after the last line feed", " A\n\x1a", "A" + end + end},
        Case{"Ctrl-Z inside is ordinary", " A\x1a" "B\n", "A\x1a" "B" + end},
        Case{"CR LF reads as LF", " A\r\n0B\r\n", "A" + end + end + "B" + end},
        Case{"CR inside a line never reaches the printer", " A\rB\r\r\n", "AB" + end},
        Case{"blanks and tabs pass unchanged", "  \tA  B \n", " \tA  B " + end},
        Case{"byte 0 cuts the line", " AB\0CD\n EF\n"s, "AB" + end + "EF" + end},
        Case{"byte 0 after the control", "0\0X\n"s, end + end},
        Case{"byte 0 in the first column is an empty line", "\0XY\n Z\n"s, end + "Z" + end},
        Case{"byte 0 line last in the file", " A\n\0XY\n"s, "A" + end},
        Case{"upper half bytes pass", " \xb0\xdb\xfe\n", "\xb0\xdb\xfe" + end}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// Lines longer than the reading buffer come in pieces; the printout must be
// what the whole line gives.
TEST_F(CarriageTest, LongLinesPrintAsWholeLines) {
  // One and a half blocks, so no such line fits into a single block.
  const std::string longText(host::TextReader::defaultBlockSize * 3 / 2, 'x');
  // If later pieces were taken for new lines, each would lose its first x as a control character.
  // After a byte 0 the rest of the line must be dropped across pieces too, up to the line feed.
  std::string input = "1" + longText + "\n" +             // control only from the first piece
                      " " + longText + "Z\0"s + longText + "\n" +  // byte 0 in a later piece
                      "\0"s + longText + "\n" +            // byte 0 first: an empty line
                      "0" + longText;                      // last line without a line feed
  std::string expected = "\f" + longText + end +            //
                         longText + "Z" + end +             //
                         end +                              //
                         end + longText + end;
  std::string got = printed(input);
  // Size and equality are checked apart, so a failure reports the lengths and the first differing
  // offset instead of printing both huge strings.
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected) << "first difference at byte "
                               << std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first -
                                      got.begin();
}

TEST_F(CarriageTest, AByteZeroCutsAtAPieceBoundary) {
  // The zero is the first byte of the second piece whatever the buffer
  // size, as long as the first piece is a power of two long.
  for (std::size_t split : {4096u, 8192u, 16384u, 32768u, 65536u, 131072u, 262144u, 524288u}) {
    // The blank control and split - 1 letters fill exactly split bytes, which puts the zero at
    // offset split. The "bbb" after it must vanish, and the line with C must still print.
    std::string input = " " + std::string(split - 1, 'a') + "\0bbb\n C\n"s;
    EXPECT_TRUE(printed(input) == std::string(split - 1, 'a') + end + "C" + end) << split;
    ::unlink(path("printer.out").c_str());
  }
}

}  // namespace
}  // namespace vorn::test
