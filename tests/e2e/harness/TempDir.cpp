/*
 * Gives a test a directory of its own under a unique name, lets it write, read and look for files
 * by names relative to that directory, and removes the whole tree when the object goes.
 */
#include "tests/e2e/harness/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace vorn::e2e {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorn-test-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = name.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Permissions a test took away would stop the removal.
  for (auto& e : std::filesystem::recursive_directory_iterator(path_, ignored))
    if (e.is_directory(ignored)) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::path(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
  std::string file = path(name);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file);
  return file;
}

std::string TempDir::read(std::string_view name) const {
  // A file that cannot be opened reads as empty.
  std::ifstream in(path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(std::string_view name) const {
  std::error_code ignored;
  // symlink_status does not follow the last link, so a dangling symbolic link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path(name), ignored));
}

}  // namespace vorn::e2e
