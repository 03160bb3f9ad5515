#pragma once
// The system's programs that tests start ours through: prlimit for a limit,
// setpriv for a user other than root, a shell for job control. They are
// found on PATH, where a builder's machine has them; a test that cannot have
// one is skipped, saying which.
//
//   Wrapper limit = limited({"--fsize=24", "--"});
//   if (!limit.missing.empty()) GTEST_SKIP() << limit.missing;
//   ... .wrapper = limit.words ...
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::test::e2e {

// The program `name` found on PATH, or nothing.
std::optional<std::string> onPath(std::string_view name);

// The words a program is started behind, or why they cannot be had.
struct Wrapper {
  std::vector<std::string> words;
  std::string missing;  // empty when the wrapper can be had
};

// prlimit with `options` (its limits, then "--").
Wrapper limited(const std::vector<std::string>& options);

// As a user whom permission bits stop: as root, user 65534 through setpriv;
// anyone else is such a user already, and runs the program as it is.
Wrapper unprivileged();

// Makes `path` belong to the user unprivileged() runs as: as root gives it
// to user 65534; anyone else owns it already. False when that failed.
bool giveToUnprivilegedUser(const std::string& path);

}  // namespace vorn::test::e2e
