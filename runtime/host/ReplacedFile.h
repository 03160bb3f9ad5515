#pragma once
// A regular file written through SafeReplace: finish() commits the new
// content, abandon() (or a refused write) keeps the old one.
#include <memory>
#include <string>

#include "runtime/core/Status.h"
#include "runtime/host/ByteSink.h"

namespace vorn::host {

// Fails when `hostPath` names something other than a regular file (a
// directory, a FIFO, a device) or cannot be replaced.
Result<std::unique_ptr<ByteSink>> replaceFile(const std::string& hostPath);

}  // namespace vorn::host
