#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/files/FileText.h"
#include "runtime/host/FileIdentity.h"
#include "runtime/host/HostFile.h"
#include "runtime/host/HostNames.h"
#include "runtime/host/TextReader.h"

namespace vorn {

namespace {

constexpr char ctrlZ = 26;
constexpr std::size_t blockSize = 64 * 1024;

// A byte after the text's end that a save would lose: anything but a line
// end or another Ctrl-Z.
bool holdsMore(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != ctrlZ) return true;
  }
  return false;
}

// Everything up to the first Ctrl-Z; the bytes after it are counted (0 when
// none is worth keeping). A read error fails the whole text: a text cut
// short would be saved over the rest of the file.
bool readUpToCtrlZ(int fd, Text& text, std::uint64_t& bytesAfterCtrlZ) {
  char block[blockSize];
  bool ended = false;
  bool more = false;
  std::uint64_t after = 0;
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      bytesAfterCtrlZ = more ? after : 0;
      return n == 0;
    }
    const char* rest = block;
    std::size_t size = static_cast<std::size_t>(n);
    if (!ended) {
      const void* end = std::memchr(block, ctrlZ, size);
      std::size_t kept = end ? static_cast<std::size_t>(static_cast<const char*>(end) - block) : size;
      text.append(block, kept);
      if (!end) continue;
      ended = true;
      rest += kept + 1;
      size -= kept + 1;
    }
    after += size;
    more = more || holdsMore(rest, size);
  }
}

}  // namespace

// Devices are not read whole: the keyboard and the serial port have no end.
std::optional<FileText> readFileText(const Text& name) {
  if (host::deviceNamed(name) != host::Device::none) return std::nullopt;
  Result<int> fd = host::openRegularFile(host::hostPath(name));
  if (!fd.ok()) return std::nullopt;
  FileText read;
  // The file as it stood before reading: a change while it is read shows.
  if (Result<host::FileIdentity> file = host::identityOf(*fd); file.ok()) {
    read.origin.file = *file;
    if (file->size > 0) read.text.reserve(static_cast<std::size_t>(file->size));
  }
  bool whole = readUpToCtrlZ(*fd, read.text, read.origin.bytesAfterCtrlZ);
  ::close(*fd);
  if (!whole) return std::nullopt;
  read.text.resize(host::dropCarriageReturns(read.text.data(), read.text.size()));
  return read;
}

}  // namespace vorn
