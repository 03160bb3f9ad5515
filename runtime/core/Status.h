#pragma once
// The outcome of an operation that can fail: success, or a failure with the
// reason in the system's own words ("No space left on device") and, when the
// system gave one, its error number, so that a caller can tell "the name is
// taken" from other failures.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace vorn {

class [[nodiscard]] Status {
 public:
  Status() = default;  // success

  static Status failure(std::string reason, int errnum = 0) {
    Status failed;
    failed.ok_ = false;
    failed.reason_ = std::move(reason);
    failed.errnum_ = errnum;
    return failed;
  }
  // A failure the system reported with `errnum`, in its words (strerror).
  static Status systemError(int errnum);

  bool ok() const { return ok_; }
  const std::string& reason() const { return reason_; }  // empty on success
  int errnum() const { return errnum_; }                  // 0 unless the system's

 private:
  bool ok_ = true;
  std::string reason_;
  int errnum_ = 0;
};

// A value, or the failure that kept it from being made.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Status failure) : status_(std::move(failure)) { assert(!status_.ok()); }

  bool ok() const { return value_.has_value(); }
  const Status& status() const { return status_; }
  const std::string& reason() const { return status_.reason(); }

  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace vorn
