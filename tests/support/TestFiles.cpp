#include "tests/support/TestFiles.h"

#include <fstream>

namespace vorn::test {

bool writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A block at a time: tests read files of many megabytes.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  std::string block(1 << 16, '\0');
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
    bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace vorn::test
