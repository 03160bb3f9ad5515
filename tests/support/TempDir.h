#pragma once
// A fresh directory for one test, removed with everything in it at the end.
#include <string>
#include <string_view>

namespace vorn::test {

class TempDir {
 public:
  TempDir();   // under $TMPDIR or /tmp; throws std::runtime_error when it cannot
  explicit TempDir(const std::string& parent);  // under `parent`
  ~TempDir();  // removes the directory tree, whatever permissions a test took away
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the directory (nothing is created).
  std::string path(std::string_view name) const;
  std::string operator/(std::string_view name) const { return path(name); }
  // Writes `bytes` to `name` (replacing it) and returns its path; throws
  // std::runtime_error when it cannot.
  std::string write(std::string_view name, std::string_view bytes) const;
  // The bytes of `name`; empty when it does not exist.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace vorn::test
