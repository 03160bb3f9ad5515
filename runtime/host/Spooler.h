#pragma once
// The print spooler: `lp -s -o raw`, started without a shell when the first
// byte of a job comes, fed through a pipe. finish() closes the pipe and waits
// for lp, so the job is submitted; the next byte starts a new job. A lp that
// exits with a non-zero status refused the job; the first line it wrote to
// its error output is the reason.
#include <memory>
#include <string>

#include "runtime/host/ByteSink.h"

namespace vorn::host {

// True when an executable named `program` is on PATH.
bool programOnPath(const std::string& program);

std::unique_ptr<ByteSink> spoolTo(std::string program = "lp");

}  // namespace vorn::host
