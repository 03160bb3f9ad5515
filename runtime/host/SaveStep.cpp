#include "runtime/host/SaveStep.h"

namespace vorn::host {

// Alone in its file, so that a build that links its own takes that one.
void saveStepReached(SaveStep, std::uint64_t) {}

}  // namespace vorn::host
