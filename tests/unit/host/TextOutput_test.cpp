#include "runtime/host/TextOutput.h"

#include <gtest/gtest.h>

namespace vorn::host {
namespace {

// Records what reaches it; refuses from the `refuseAt`th send on.
struct Recorder {
  std::string bytes;
  int sends = 0;
  int refuseAt = -1;
  bool finished = false;
  bool abandoned = false;
  bool finishFails = false;
};

class RecordingSink : public ByteSink {
 public:
  explicit RecordingSink(Recorder& r) : r_(r) {}
  Status send(std::string_view bytes) override {
    if (r_.sends++ == r_.refuseAt) return Status::failure("No space left on device");
    r_.bytes.append(bytes);
    return {};
  }
  Status finish() override {
    r_.finished = true;
    return r_.finishFails ? Status::failure("Input/output error") : Status();
  }
  void abandon() override { r_.abandoned = true; }

 private:
  Recorder& r_;
};

TEST(TextOutput, LineFeedsGoOutAsCrLf) {
  struct Case {
    std::vector<std::string> writes;
    std::string bytes;
  } cases[] = {
      {{"a", "\n", "b"}, "a\r\nb"},
      {{"a\r\n"}, "a\r\r\n"},  // a CR written passes unchanged
      {{"\n\n"}, "\r\n\r\n"},
      {{"", "x"}, "x"},
      {{std::string("\0\x1a\n", 3)}, std::string("\0\x1a\r\n", 4)},
      {{"line one\nline two\n\n", "\nlast\n"}, "line one\r\nline two\r\n\r\n\r\nlast\r\n"},
  };
  for (std::size_t capacity : {1, 2, 3, 64 * 1024}) {
    for (const Case& c : cases) {
      Recorder r;
      TextOutput out(std::make_unique<RecordingSink>(r), capacity);
      for (const std::string& w : c.writes) EXPECT_TRUE(out.write(w));
      EXPECT_TRUE(out.finish().ok());
      EXPECT_EQ(r.bytes, c.bytes) << "capacity " << capacity;
      EXPECT_TRUE(r.finished);
    }
  }
}

// For a file whose lines end in LF alone every byte goes out as written,
// through each way of writing, at every buffer size.
TEST(TextOutput, InLfFormEveryByteGoesOutAsWritten) {
  for (std::size_t capacity : {1, 2, 3, 64 * 1024}) {
    Recorder r;
    TextOutput out(std::make_unique<RecordingSink>(r), LineEnds::lf, capacity);
    EXPECT_TRUE(out.write("a\nb\r\n"));
    EXPECT_TRUE(out.write("\n"));
    EXPECT_TRUE(out.write(std::string_view()));  // the second part of a text in one part
    EXPECT_TRUE(out.writeWithoutLineFeeds("c\r"));
    EXPECT_TRUE(out.writeWithoutLineFeeds("d", "\n"));
    EXPECT_TRUE(out.finish().ok());
    EXPECT_EQ(r.bytes, "a\nb\r\n\nc\rd\n") << "capacity " << capacity;
  }
}

// Texts known to hold no LF, with and without a line end after them, come
// out as write gives them at every buffer size.
TEST(TextOutput, TextsWithoutLineFeedsGoOutUnchanged) {
  for (std::size_t capacity : {1, 2, 3, 5, 64 * 1024}) {
    Recorder r;
    TextOutput out(std::make_unique<RecordingSink>(r), capacity);
    EXPECT_TRUE(out.writeWithoutLineFeeds("abc", "\r\n"));
    EXPECT_TRUE(out.writeWithoutLineFeeds("", "\n"));
    EXPECT_TRUE(out.writeWithoutLineFeeds("de\rf"));
    EXPECT_TRUE(out.writeWithoutLineFeeds("gh", "\n\nij\n"));  // a longer end
    EXPECT_TRUE(out.finish().ok());
    EXPECT_EQ(r.bytes, "abc\r\r\n\r\nde\rfgh\r\n\r\nij\r\n") << "capacity " << capacity;
  }
}

TEST(TextOutput, HeldUntilFullOrFlushed) {
  Recorder r;
  TextOutput out(std::make_unique<RecordingSink>(r), 4);
  out.write("abc");
  EXPECT_EQ(r.sends, 0);
  out.write("de");
  EXPECT_EQ(r.bytes, "abcd");
  EXPECT_TRUE(out.flush().ok());
  EXPECT_EQ(r.bytes, "abcde");
}

TEST(TextOutput, ARefusalFailsThatAndEveryLaterWrite) {
  Recorder r;
  r.refuseAt = 1;
  TextOutput out(std::make_unique<RecordingSink>(r), 4);
  EXPECT_TRUE(out.write("abcd"));
  EXPECT_FALSE(out.write("efgh" "ij"));  // the second block is refused
  int sends = r.sends;
  EXPECT_FALSE(out.write("k"));
  EXPECT_FALSE(out.flush().ok());
  EXPECT_EQ(r.sends, sends);  // nothing more is tried
  EXPECT_EQ(out.status().reason(), "No space left on device");
  EXPECT_FALSE(out.finish().ok());
  EXPECT_TRUE(r.abandoned);
  EXPECT_FALSE(r.finished);
  EXPECT_TRUE(out.write("l"));  // a new piece of work
  EXPECT_TRUE(out.flush().ok());
  EXPECT_EQ(r.bytes.back(), 'l');
}

// A fault belongs to one piece of work: the next write after finish or
// abandon starts another.
TEST(TextOutput, AFailedFinishIsAFaultOfThatPieceOfWork) {
  Recorder r;
  r.finishFails = true;
  TextOutput out(std::make_unique<RecordingSink>(r));
  out.write("x");
  EXPECT_FALSE(out.finish().ok());
  EXPECT_EQ(out.status().reason(), "Input/output error");
  EXPECT_TRUE(out.write("y"));
  EXPECT_FALSE(out.failed());
  EXPECT_TRUE(out.flush().ok());
  EXPECT_EQ(r.bytes, "xy");
}

}  // namespace
}  // namespace vorn::host
