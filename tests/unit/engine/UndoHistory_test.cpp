#include "runtime/engine/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

constexpr std::size_t allowance = 4096;

// One step of its own that replaces `size` bytes by as many.
void replaceStep(UndoHistory& history, std::size_t size, std::size_t textSize) {
  history.seal();
  UndoStep& step = history.begin(EditKind::other, false, 0);
  history.add(step, TextChange{0, std::string(size, 'a'), std::string(size, 'b')}, textSize);
}

// Select all, copy, paste, again and again: the text stays as it is, and the
// history must not grow with every round.
TEST(UndoHistory, TheOldestStepsGoPastTheBudget) {
  UndoHistory history(allowance);
  for (int round = 0; round < 1000; ++round) replaceStep(history, 500, 500);
  EXPECT_LE(history.bytes(), allowance);
  EXPECT_GT(history.done().size(), 1u);
  EXPECT_LT(history.done().size(), 1000u);
}

// A text larger than the allowance keeps twice its size of history.
TEST(UndoHistory, ABigTextKeepsTwiceItsSize) {
  UndoHistory history(allowance);
  for (int round = 0; round < 100; ++round) replaceStep(history, 1000, 20000);
  EXPECT_LE(history.bytes(), 40000u);
  EXPECT_GT(history.bytes(), 30000u);
}

// The newest step stays, however large: the last change can be undone.
TEST(UndoHistory, TheNewestStepStaysHoweverLarge) {
  UndoHistory history(allowance);
  replaceStep(history, 100, 100);
  replaceStep(history, 10 * allowance, 100);
  ASSERT_EQ(history.done().size(), 1u);
  EXPECT_EQ(history.done().back().changes.back().inserted.size(), 10 * allowance);
  EXPECT_EQ(history.takeUndo().changes.back().removed, std::string(10 * allowance, 'a'));
}

// The text on disk is reached by undoing while the steps since are kept;
// once the step after it is forgotten, nothing gets back to it.
TEST(UndoHistory, TheTextOnDiskIsLostWithTheStepAfterIt) {
  UndoHistory history(allowance);
  replaceStep(history, allowance / 8, 10);
  history.markClean();
  replaceStep(history, allowance / 8, 10);
  EXPECT_EQ(history.cleanSteps(), std::optional<std::size_t>(1));
  replaceStep(history, allowance / 4, 10);  // the first step goes
  EXPECT_EQ(history.cleanSteps(), std::optional<std::size_t>(0));
  replaceStep(history, allowance / 4, 10);  // and the one after the text on disk
  EXPECT_EQ(history.cleanSteps(), std::nullopt);
  EXPECT_FALSE(history.atClean());
}

}  // namespace
}  // namespace vorn
