/*
 * Makes a uniquely named directory, hands out paths and file contents under it through the helpers
 * of TestFiles, and deletes the tree when the object goes.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/TestFiles.h"

namespace vorn::test {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& parent) {
  std::string pattern = (std::filesystem::path(parent) / "vorn-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so pattern holds the real name only after this call;
  // path_ must be set from it afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Permissions a test took away would stop the removal.
  for (auto& e : std::filesystem::recursive_directory_iterator(path_, ignored))
    if (e.is_directory(ignored)) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// Joined as plain strings: "/x" gives path_ + "//x", still inside, where the filesystem operator /
// would drop path_.
std::string TempDir::path(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
  std::string file = path(name);
  // Parent directories are not created, so "a/b" throws unless "a" exists.
  if (!writeFile(file, bytes)) throw std::runtime_error("cannot write " + file);
  return file;
}

std::string TempDir::read(std::string_view name) const { return readFile(path(name)); }

bool TempDir::exists(std::string_view name) const {
  std::error_code ignored;
  // symlink_status does not follow a link, so a dangling one counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path(name), ignored));
}

}  // namespace vorn::test
