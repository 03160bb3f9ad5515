#pragma once
// Runs a cleanup when the scope ends, by a return or by an exception on its
// way out, so that a set-up is undone on every way out: a window removed,
// the cursor shown again, the mouse reports turned off. The cleanup must not
// throw: it may run while an exception is on its way.
#include <utility>

namespace vorn {

template <typename Cleanup>
class ScopeGuard {
 public:
  explicit ScopeGuard(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
  ~ScopeGuard() { cleanup_(); }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

 private:
  Cleanup cleanup_;
};

}  // namespace vorn
