/*
 * Builds a failure from an error number, copying strerror's text before a later call can overwrite
 * it.
 */
#include "runtime/core/Status.h"

#include <cstring>

namespace vorn {

Status Status::systemError(int errnum) { return failure(std::strerror(errnum), errnum); }

}  // namespace vorn
