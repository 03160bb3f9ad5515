#pragma once
// Checks on the raw bytes a program wrote to its terminal: that nothing it
// showed (a file name, a directory entry) reached the terminal as a control.
#include <gtest/gtest.h>

#include <string_view>

namespace vorn::test::e2e {

// Success when `output` is valid UTF-8 whose only controls are CR, LF, TAB,
// well-formed CSI sequences (ESC [ parameters intermediates final) and the
// cursor save and restore (ESC 7, ESC 8): no other ESC, no other C0
// control, no C1 control (raw or encoded), no DEL.
testing::AssertionResult onlyOwnControlSequences(std::string_view output);

}  // namespace vorn::test::e2e
