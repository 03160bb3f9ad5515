/*
 * Checks that isBlankAnswer accepts an empty text or a short run of spaces and nothing else.
 */
#include "vorned/BlankAnswer.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(BlankAnswer, EmptyAndUpToTwentyTwoBlanksOnly) {
  for (std::size_t n = 0; n <= 22; ++n) EXPECT_TRUE(isBlankAnswer(Text(n, ' '))) << n;
  // The limit lies between 22 and 23 spaces.
  EXPECT_FALSE(isBlankAnswer(Text(23, ' ')));
  EXPECT_FALSE(isBlankAnswer(Text(127, ' ')));
}

TEST(BlankAnswer, AnythingButBlanksIsAName) {
  for (const Text& name : {Text("a"), Text(" a"), Text("a "), Text("\t"), Text("  \t "), Text(1, '\0')}) {
    EXPECT_FALSE(isBlankAnswer(name)) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace vorn
