// DOS-style names to host paths on any name: the path has one component for
// each of the name's, in order, each either the name's own (as it is when it
// is UTF-8, converted for the host otherwise) or an existing entry of that directory differing only in letter case.
// Nothing else can come in: no extra component, no separator from a
// conversion, no way from a relative name to the root.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/CodePage437.h"
#include "runtime/core/Utf8.h"
#include "runtime/core/Utf8Locale.h"
#include "runtime/host/HostNames.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/RunDirectory.h"

namespace vorn::fuzz {
namespace {

bool separator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> split(std::string_view text, bool (*isSeparator)(char)) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (!isSeparator(c)) {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(part);
      part.clear();
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A component that is valid UTF-8 crosses as it is, any other as the PC's
// characters; case is compared in the code page.
std::string toHost(std::string_view name) {
  return utf8Locale() && !isValidUtf8(name) ? cp437::toUtf8AsGlyphs(name) : std::string(name);
}
std::string fromHost(std::string_view name) { return utf8Locale() ? cp437::fromUtf8(name) : std::string(name); }
std::string letters(std::string_view name) { return isValidUtf8(name) ? fromHost(name) : std::string(name); }

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (cp437::toUpper(static_cast<std::uint8_t>(a[i])) != cp437::toUpper(static_cast<std::uint8_t>(b[i])))
      return false;
  return true;
}

bool exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// Entries differing in case, names the code page has and lacks, and bytes
// that are no UTF-8 at all.
void makeTree(const std::filesystem::path& root) {
  for (const char* directory : {"Alpha", "Alpha/Sub", "caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac", "\xc3\x89T\xc3\x89"})
    std::filesystem::create_directories(root / directory);
  for (const char* file : {"Alpha/beta.TXT", "Alpha/BETA.txt", "Alpha/Sub/x", "caf\xc3\xa9/\xc3\xa9t\xc3\xa9.txt",
                           "\xff\xfe", "\xe4\xb8\xad\xe5\x9b\xbd", "READ.ME"})
    std::ofstream(root / file) << "x";
  std::filesystem::create_symlink("Alpha", root / "toalpha");
}

void checkPath(std::string_view name, const std::string& path) {
  auto about = [&](const std::string& what) {
    return [&, what] { return "name '" + escaped(name) + "' gave '" + escaped(path) + "': " + what; };
  };
  bool drive = name.size() >= 2 && name[1] == ':' &&
               ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  std::string_view rest = drive ? name.substr(2) : name;
  bool absolute = drive || separator(name[0]);
  check(path.find('\0') == std::string::npos, about("a zero byte"));
  check(absolute == (!path.empty() && path[0] == '/'), about("absolute or not as the name"));

  std::vector<std::string> wanted = split(rest, separator);
  std::vector<std::string> got = split(path, [](char c) { return c == '/'; });
  check(wanted.size() == got.size(), about("not one component for each of the name's"));
  std::string prefix = absolute ? "/" : "";
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string& own = toHost(wanted[i]);
    bool caseVariant = exists(prefix + got[i]) && sameLetters(fromHost(got[i]), letters(wanted[i]));
    check(got[i] == own || caseVariant,
          about("component " + std::to_string(i) + " is no form of '" + escaped(wanted[i]) + "'"));
    prefix += got[i] + "/";
  }
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("LC_ALL", "C.UTF-8", 1);
  const std::string& treeRoot = vorn::fuzz::runDirectory();
  if (::chdir(treeRoot.c_str()) != 0) std::abort();
  vorn::fuzz::makeTree(treeRoot);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view name(reinterpret_cast<const char*>(data), size);
  // Names are texts, which hold no zero byte.
  if (name.empty() || name.find('\0') != std::string_view::npos) return 0;
  vorn::fuzz::checkPath(name, vorn::host::hostPath(name));
  return 0;
}
