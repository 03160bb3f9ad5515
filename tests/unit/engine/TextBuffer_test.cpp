#include "runtime/editor/TextBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

TEST(TextBuffer, EditsAnywhereKeepEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  TextBuffer buffer(all);
  buffer.insert(128, "xy");
  buffer.insert(0, "a");
  buffer.erase(1, 1);
  buffer.insert(buffer.size(), std::string(10000, 'z'));  // grows past the first gap
  buffer.erase(buffer.size() - 10000, 10000);
  buffer.erase(128, 2);
  EXPECT_EQ(buffer.text(), "a" + all.substr(1));
  EXPECT_EQ(buffer.slice(250, 6), all.substr(250));
}

TEST(TextBuffer, LinesAndTheirNumbersFollowEdits) {
  TextBuffer buffer("one\ntwo\n\nfour");
  EXPECT_EQ(buffer.lineStart(6), 4u);
  EXPECT_EQ(buffer.lineEnd(4), 7u);
  EXPECT_EQ(buffer.lineEnd(10), 13u);
  EXPECT_EQ(buffer.lineOf(13), 3u);
  EXPECT_EQ(buffer.startOfLine(2), 8u);
  EXPECT_EQ(buffer.startOfLine(99), 9u);  // clamped to the last line
  buffer.insert(0, "zero\n");             // before the cached line
  EXPECT_EQ(buffer.lineOf(buffer.size()), 4u);
  buffer.erase(3, 4);                     // takes a line feed away across the cache
  EXPECT_EQ(buffer.text(), "zere\ntwo\n\nfour");
  EXPECT_EQ(buffer.lineOf(buffer.size()), 3u);
  EXPECT_EQ(buffer.lineOf(0), 0u);
  EXPECT_EQ(buffer.startOfLine(1), 5u);
}

TEST(TextBuffer, FindsAcrossTheGapWithAndWithoutCase) {
  TextBuffer buffer("say Hello, hello");
  buffer.insert(6, "");  // the gap inside the first match
  buffer.erase(6, 1);
  buffer.insert(6, "l");
  EXPECT_EQ(buffer.find("hello", 0, true), 11u);
  EXPECT_EQ(buffer.find("hello", 0, false), 4u);
  EXPECT_EQ(buffer.find("HELLO", 5, false), 11u);
  EXPECT_EQ(buffer.find("hello", 12, false), TextBuffer::npos);
  EXPECT_EQ(buffer.find("", 0, true), TextBuffer::npos);
  TextBuffer accented("\x82t\x82");  // é t é: folds to É
  EXPECT_EQ(accented.find("\x90T\x90", 0, false), 0u);
  TextBuffer uncapitalised("\xa0");  // á has no capital in the code page
  EXPECT_EQ(uncapitalised.find("A", 0, false), TextBuffer::npos);
}

}  // namespace
}  // namespace vorn
