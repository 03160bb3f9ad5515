/*
 * Searches PATH for helper programs and builds the words that go in front of a command. A failed
 * lookup yields no words and a message instead. Changing user and giving files away both depend on
 * the effective user being root, and share one id so that they agree.
 */
#include "tests/e2e/harness/Wrappers.h"

#include <unistd.h>

#include <cstdlib>

namespace vorn::test::e2e {

namespace {

constexpr uid_t unprivilegedId = 65534;

std::string notOnPath(std::string_view name) { return std::string(name) + " is not on PATH"; }

}  // namespace

std::optional<std::string> onPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string_view directory = rest.substr(0, colon);
    // "/bin::/usr/bin" gives "/bin", an empty entry and "/usr/bin"; without a colon the whole rest
    // is the last entry.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (directory.empty()) continue;  // the current directory: never where a system program is
    std::string candidate = std::string(directory) + "/" + std::string(name);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

Wrapper limited(const std::vector<std::string>& options) {
  std::optional<std::string> prlimit = onPath("prlimit");
  if (!prlimit) return {{}, notOnPath("prlimit")};
  Wrapper wrapper{{*prlimit}, ""};
  wrapper.words.insert(wrapper.words.end(), options.begin(), options.end());
  return wrapper;
}

Wrapper unprivileged() {
  // No words and no message: nothing is missing, and the program starts directly.
  if (::geteuid() != 0) return {};
  std::optional<std::string> setpriv = onPath("setpriv");
  if (!setpriv) return {{}, notOnPath("setpriv") + ": as root, nothing runs the program as user 65534"};
  std::string id = std::to_string(unprivilegedId);
  // Without --clear-groups the program would keep root's supplementary groups and their access.
  return {{*setpriv, "--reuid=" + id, "--regid=" + id, "--clear-groups", "--"}, ""};
}

bool giveToUnprivilegedUser(const std::string& path) {
  return ::geteuid() != 0 || ::chown(path.c_str(), unprivilegedId, unprivilegedId) == 0;
}

}  // namespace vorn::test::e2e
