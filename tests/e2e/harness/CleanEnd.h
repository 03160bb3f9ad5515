#pragma once
// The check a run ends with: the program ended by itself, not by a signal,
// and gave the terminal back as it found it.
#include <gtest/gtest.h>

#include "tests/e2e/harness/PtySession.h"

namespace vorn::test::e2e {

inline void expectCleanEnd(PtySession& s, Milliseconds timeout = defaultTimeout) {
  ASSERT_TRUE(s.waitForExit(timeout)) << s.screen();
  EXPECT_TRUE(s.exitStatus()->exited) << "signal " << s.exitStatus()->signal;
  EXPECT_TRUE(s.modesRestored());
  EXPECT_TRUE(s.cursorVisible());
}

}  // namespace vorn::test::e2e
