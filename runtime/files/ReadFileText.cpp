#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/files/SymbolicFiles.h"
#include "runtime/host/HostFile.h"
#include "runtime/host/HostNames.h"
#include "runtime/host/TextReader.h"

namespace vorn {

namespace {

constexpr char ctrlZ = 26;
constexpr std::size_t blockSize = 64 * 1024;

// Everything up to the first Ctrl-Z. A read error fails the whole text: a
// text cut short would be saved over the rest of the file.
bool readUpToCtrlZ(int fd, Text& text) {
  char block[blockSize];
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    std::size_t size = static_cast<std::size_t>(n);
    const void* end = std::memchr(block, ctrlZ, size);
    if (end) size = static_cast<std::size_t>(static_cast<const char*>(end) - block);
    text.append(block, size);
    if (end) return true;
  }
}

}  // namespace

// Devices are not read whole: the keyboard and the serial port have no end.
std::optional<Text> readFileText(const Text& name) {
  if (host::deviceNamed(name) != host::Device::none) return std::nullopt;
  Result<int> fd = host::openRegularFile(host::hostPath(name));
  if (!fd.ok()) return std::nullopt;
  Text text;
  struct stat st;
  if (::fstat(*fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
  bool whole = readUpToCtrlZ(*fd, text);
  ::close(*fd);
  if (!whole) return std::nullopt;
  text.resize(host::dropCarriageReturns(text.data(), text.size()));
  return text;
}

}  // namespace vorn
