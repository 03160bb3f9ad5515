#pragma once
// The serial port COM1: the path in VORN_COM1 (created when it does not
// exist), otherwise /dev/ttyS0. Output is appended exactly as sent, opened at
// the first byte; input is opened when it is first needed.
#include <memory>
#include <string>

#include "runtime/core/Status.h"
#include "runtime/host/ByteSink.h"
#include "runtime/host/TextReader.h"

namespace vorn::host {

std::unique_ptr<ByteSink> serialOutput();
Result<std::unique_ptr<TextReader>> openSerialInput();

}  // namespace vorn::host
