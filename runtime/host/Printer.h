#pragma once
// The printer: with VORN_PRINTER set to a path, every byte is appended to
// that file exactly as sent; otherwise the spooler (lp) when it is on PATH;
// otherwise /dev/lp0 ("no printer is set up" when it does not exist). The
// choice is made when the first byte comes.
#include <memory>

#include "runtime/host/ByteSink.h"

namespace vorn::host {

inline constexpr const char* noPrinterReason = "no printer is set up";

std::unique_ptr<ByteSink> printerOutput();

}  // namespace vorn::host
