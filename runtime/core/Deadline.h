#pragma once
// Deadlines and the time-outs of waits (poll and readKey take milliseconds,
// negative for no limit).
#include <chrono>
#include <optional>

namespace vorn {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// The end of a wait of `timeoutMs` from now; none for a negative one.
inline Deadline deadlineIn(int timeoutMs) {
  if (timeoutMs < 0) return std::nullopt;
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Milliseconds left until `deadline`, 0 once it has passed; -1 for none.
inline int msUntil(Deadline deadline) {
  if (!deadline) return -1;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace vorn
