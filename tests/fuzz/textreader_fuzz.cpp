// Text-mode reading on any file with tiny blocks, so that every line and CR
// meets a block boundary: the pieces of each line join to the line as a
// plain split gives it (CRs dropped, split at LF, a last line without LF
// whole), atEnd is true exactly when no line is left, and readChar gives
// every byte but the CRs.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/host/TextReader.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/RunDirectory.h"

namespace vorn::fuzz {
namespace {

std::string path;

std::unique_ptr<host::TextReader> reader(std::string_view file, std::size_t blockSize) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(file.data(), static_cast<std::streamsize>(file.size()));
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  check(fd >= 0, "the file did not open");
  return std::make_unique<host::TextReader>(fd, blockSize);
}

std::vector<std::string> linesRead(host::TextReader& in, std::size_t expected) {
  std::vector<std::string> lines;
  std::string piece, line;
  bool lineEnds = true;
  for (;;) {
    bool atEnd = in.atEnd();
    if (lineEnds) {
      check(atEnd == (lines.size() == expected),
            [&] { return "atEnd is " + std::to_string(atEnd) + " before line " + std::to_string(lines.size()); });
    }
    if (!in.readLinePiece(piece, lineEnds)) break;
    check(lines.size() < expected, "more lines than the file has");
    line += piece;
    if (lineEnds) {
      lines.push_back(line);
      line.clear();
    }
  }
  check(lineEnds, "the last piece did not end its line");
  return lines;
}

std::string charsRead(host::TextReader& in) {
  std::string bytes;
  while (auto c = in.readChar()) bytes += *c;
  return bytes;
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vorn::fuzz::path = vorn::fuzz::runDirectory() + "/text";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorn::fuzz;
  Bytes input(data, size);
  std::size_t blockSize = 1 + input.next() % 16;
  std::string_view file = input.rest();
  std::string bytes = withoutCarriageReturns(file);
  std::vector<std::string> want = modelLines(bytes);
  std::vector<std::string> got = linesRead(*reader(file, blockSize), want.size());
  auto about = [&] { return "file '" + escaped(file) + "' in blocks of " + std::to_string(blockSize) + ": "; };
  check(got.size() == want.size(), [&] {
    return about() + std::to_string(got.size()) + " lines read, not " + std::to_string(want.size());
  });
  for (std::size_t i = 0; i < want.size(); ++i)
    check(got[i] == want[i], [&] {
      return about() + "line " + std::to_string(i) + " read as '" + escaped(got[i]) + "', not '" + escaped(want[i]) + "'";
    });
  check(charsRead(*reader(file, blockSize)) == bytes, [&] { return about() + "readChar differs"; });
  return 0;
}
