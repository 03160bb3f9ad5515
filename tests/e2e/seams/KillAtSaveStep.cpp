// The saveStepReached of vorned-kill-in-save, linked in place of the
// programs' own: VORN_KILL_IN_SAVE=STEP or STEP:BYTES kills the editor with
// SIGKILL where a save reaches STEP with at least BYTES of it done, so that a
// test kills a save at the same point on every run, however fast the machine.
#include "runtime/host/SaveStep.h"

#include <signal.h>

#include <cstdlib>
#include <string_view>

namespace vorn::host {

namespace {

// In the order of SaveStep.
constexpr std::string_view stepNames[] = {"copying-old-text", "writing-new-text", "new-text-synced",
                                          "copying-new-text", "file-written"};

}  // namespace

void saveStepReached(SaveStep step, std::uint64_t bytes) {
  const char* wanted = std::getenv("VORN_KILL_IN_SAVE");
  if (wanted == nullptr) return;
  std::string_view spec = wanted;
  std::size_t colon = spec.find(':');
  std::uint64_t atLeast = colon == std::string_view::npos ? 0 : std::strtoull(wanted + colon + 1, nullptr, 10);
  if (spec.substr(0, colon) == stepNames[static_cast<int>(step)] && bytes >= atLeast) ::raise(SIGKILL);
}

}  // namespace vorn::host
