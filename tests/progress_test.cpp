// The progress line: its text, and when and how it is drawn and taken away.
#include "progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = ProgressLine::Clock;

// Going to the line below and back: what every drawing and the erasing use.
const std::string kMakeRoom = "\033D\033M";
const std::string kToLineBelow = "\0337\033D\r";
const std::string kClearAndBack = "\033[K\0338";

std::string drawing(const std::string& text) {
  return kToLineBelow + text + kClearAndBack;
}

struct Text {
  long long found;
  int firstCell;
  int cells;
  Clock::duration spent;
  const char* expected;
};

const Text kTexts[] = {
    {0, 0, 16, 0s, "found 0, first piece on cell 1 of 16, 0:00"},
    {281571, 2, 64, 3s + 999ms, "found 281571, first piece on cell 3 of 64, 0:03"},
    {12, 63, 64, 59min + 59s, "found 12, first piece on cell 64 of 64, 59:59"},
    {9075135300LL, 35, 36, 1h + 5s, "found 9075135300, first piece on cell 36 of 36, 1:00:05"},
    {1, 0, 256, 100h + 10min, "found 1, first piece on cell 1 of 256, 100:10:00"},
};

TEST(ProgressText, SaysWhatWasFoundWhereAndWhen) {
  for (const Text& text : kTexts) {
    EXPECT_EQ(progressText(text.found, text.firstCell, text.cells, text.spent), text.expected);
  }
}

class Line : public testing::Test {
 protected:
  std::ostringstream out_;
  Clock::time_point start_ = Clock::now();
  ProgressLine line_{out_, start_};

  void show(long long found, Clock::duration at, int width = 80) {
    line_.show(found, 4, 64, width, start_ + at);
  }
};

TEST_F(Line, StaysQuietForTheFirstSecond) {
  show(10, 0ms);
  show(20, 999ms);
  line_.erase();
  EXPECT_EQ(out_.str(), "");
}

TEST_F(Line, MakesRoomOnceThenRedrawsAtMostFourTimesASecond) {
  show(10, 1s);
  show(20, 1s + 249ms);
  show(30, 1s + 250ms);
  show(40, 1s + 400ms);
  show(50, 2s + 100ms);
  EXPECT_EQ(out_.str(), kMakeRoom + drawing("found 10, first piece on cell 5 of 64, 0:01") +
                            drawing("found 30, first piece on cell 5 of 64, 0:01") +
                            drawing("found 50, first piece on cell 5 of 64, 0:02"));
}

TEST_F(Line, IsErasedOnce) {
  show(10, 1s);
  out_.str("");
  line_.erase();
  line_.erase();
  EXPECT_EQ(out_.str(), kToLineBelow + kClearAndBack);
}

TEST_F(Line, KeepsOutOfTheLastColumn) {
  show(10, 1s, 13);
  show(20, 2s, 1);
  EXPECT_EQ(out_.str(), kMakeRoom + drawing("found 10, fi"));
}

}  // namespace
