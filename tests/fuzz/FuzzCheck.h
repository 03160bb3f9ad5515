#pragma once
// What the fuzz targets share: stopping on a broken property with enough
// said to see why, and a cursor over the fuzzer's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::fuzz {

// Bytes as C escapes, so that control bytes show.
inline std::string escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    }
  }
  return out;
}

// Aborts, so that the fuzzer (or the replay) keeps the input as a crash.
[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) fail(what);
}

// A message worth building only when the property is broken.
template <typename Message>
void check(bool holds, const Message& what) {
  if (!holds) fail(what());
}

// The plain model of a text file read in text mode: CRs dropped, lines split
// at LF, a last line without LF whole.
inline std::string withoutCarriageReturns(std::string_view file) {
  std::string bytes;
  for (char c : file)
    if (c != '\r') bytes += c;
  return bytes;
}

inline std::vector<std::string> modelLines(std::string_view file) {
  std::string bytes = withoutCarriageReturns(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The fuzzer's bytes taken a few at a time; zeros once they run out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t next() { return empty() ? 0 : data_[at_++]; }
  // Up to `most` bytes, their count given by the next byte.
  std::string_view slice(std::size_t most) {
    std::size_t length = std::min<std::size_t>(next() % (most + 1), size_ - std::min(at_, size_));
    std::string_view s(reinterpret_cast<const char*>(data_) + at_, length);
    at_ += length;
    return s;
  }
  std::string_view rest() {
    std::string_view s(reinterpret_cast<const char*>(data_) + std::min(at_, size_), size_ - std::min(at_, size_));
    at_ = size_;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace vorn::fuzz
