#pragma once
// Bytes appended to a file or device exactly as sent; the file is opened at
// the first byte, so a printer nobody uses is never touched.
#include <memory>
#include <string>

#include "runtime/host/ByteSink.h"

namespace vorn::host {

struct AppendTarget {
  std::string path;
  bool create = false;         // a file named by the user is created (0644)
  std::string missingReason;   // the fault when the path does not exist
};

std::unique_ptr<ByteSink> appendTo(AppendTarget target);

}  // namespace vorn::host
