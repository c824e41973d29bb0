// The progress line: its text, and when and how it is drawn and taken away.
#include "progress.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <sstream>
#include <string>
#include <utility>

#include "share_out.h"

namespace {

using namespace std::chrono_literals;
using Clock = ProgressLine::Clock;

// Going to the line below and back: what every drawing and the erasing use.
const std::string kMakeRoom = "\033D\033M";
// In "\0337" the octal escape ends after three digits, so this is ESC 7, which saves the cursor,
// then ESC D, one line down, and a return to the first column.
const std::string kToLineBelow = "\0337\033D\r";
// ESC [K clears from the end of the new text to the end of the line, so a shorter text leaves no
// tail of a longer one; ESC 8 then puts the cursor back where ESC 7 saved it.
const std::string kClearAndBack = "\033[K\0338";

std::string drawing(const std::string& text) {
  return kToLineBelow + text + kClearAndBack;
}

struct Text {
  long long found;
  long long bytes;
  // Counted from 0, while the text counts from 1: 2 is shown as cell 3.
  int firstCell;
  int cells;
  // Cut to whole seconds, not rounded: 3s + 999ms reads 0:03. Hours appear only from one hour on.
  Clock::duration spent;
  const char* expected;
};

const Text kTexts[] = {
    {0, 0, 0, 16, 0s, "found 0 (0 B), first piece on cell 1 of 16, 0:00"},
    {281571, 20554683, 2, 64, 3s + 999ms,
     "found 281,571 (20 MB), first piece on cell 3 of 64, 0:03"},
    {12, 876, 63, 64, 59min + 59s, "found 12 (876 B), first piece on cell 64 of 64, 59:59"},
    {9075135300LL, 390230817900LL, 35, 36, 1h + 5s,
     "found 9,075,135,300 (390 GB), first piece on cell 36 of 36, 1:00:05"},
    {1, 1000, 0, 256, 100h + 10min, "found 1 (1 kB), first piece on cell 1 of 256, 100:10:00"},
};

TEST(ProgressText, SaysWhatWasFoundWrittenWhereAndWhen) {
  for (const Text& text : kTexts) {
    EXPECT_EQ(progressText(text.found, text.bytes, text.firstCell, text.cells, text.spent),
              text.expected);
  }
}

TEST(ProgressText, GroupsDigitsInThrees) {
  const std::pair<long long, const char*> numbers[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {-1234, "-1,234"},
      {1234567, "1,234,567"},
      {9223372036854775807LL, "9,223,372,036,854,775,807"},
  };
  for (const auto& [n, text] : numbers) {
    EXPECT_EQ(grouped(n), text);
  }
}

TEST(ProgressText, SizesRoundDown) {
  // Units step by 1000, not 1024, and the remainder is dropped, so 999999 bytes stay at 999 kB.
  const std::pair<long long, const char*> sizes[] = {
      {0, "0 B"},
      {999, "999 B"},
      {1000, "1 kB"},
      {999999, "999 kB"},
      {625999999, "625 MB"},
      {1500000000, "1 GB"},
      {4000000000000LL, "4 TB"},
  };
  for (const auto& [bytes, text] : sizes) {
    EXPECT_EQ(sizeText(bytes), text);
  }
}

// An arrangement may be given but not yet whole in the file, so written can be less than given, as
// with 7 of 10.
struct Interruption {
  long long given;
  long long written;
  const char* expected;
};

const Interruption kInterruptions[] = {
    {8570361, 8570361,
     "nonattack: interrupted after 8,570,361 arrangements, all of them whole in output.txt"},
    {10, 7, "nonattack: interrupted after 10 arrangements, 7 of them whole in output.txt"},
    {1, 1, "nonattack: interrupted after 1 arrangement, whole in output.txt"},
    {1, 0, "nonattack: interrupted after 1 arrangement, not written to output.txt"},
    {0, 0, "nonattack: interrupted before the first arrangement; output.txt is empty"},
};

TEST(InterruptedText, SaysWhatTheFileHolds) {
  for (const Interruption& interruption : kInterruptions) {
    std::array<char, 200> text{};
    const std::size_t length =
        interruptedText("nonattack", interruption.given, interruption.written, "output.txt",
                        text.data(), text.size());
    EXPECT_EQ(std::string(text.data(), length), interruption.expected);
  }
}

TEST(InterruptedText, StaysInItsBuffer) {
  std::array<char, 12> text{};
  // The function is told of one byte less than the array has, so this last byte must survive.
  text.back() = '#';
  const std::size_t length =
      interruptedText("nonattack", 5, 5, "output.txt", text.data(), text.size() - 1);
  // Exactly the 11 bytes allowed: the text is cut there, and no room is kept back for a
  // terminator.
  EXPECT_EQ(std::string(text.data(), length), "nonattack: ");
  EXPECT_EQ(text.back(), '#');
}

TEST(CountingText, SaysTheShareToATenthAndTheTimeLeftOnceKnown) {
  CountingState state;
  // Tenths of a percent, so 123 reads 12.3%.
  state.tenths = 123;
  state.spent = 7s;
  EXPECT_EQ(countingText(state), "counting: 12.3% done, 0:07");
  state.found = 1234567;
  state.left = 9min + 10s;
  EXPECT_EQ(countingText(state),
            "counting: 12.3% done, 1,234,567 found so far, about 9 min left, 0:07");
  // A fresh state drops the number found and the time left, so the next text has no "found so
  // far".
  state = CountingState{};
  state.tenths = 999;
  state.spent = 1h;
  state.left = 40s;
  EXPECT_EQ(countingText(state), "counting: 99.9% done, about 40 s left, 1:00:00");
}

// A count made in parts, all arrangements and then their classes, shares
// the whole among them: the share done never goes back as the next part
// sets its own work afresh.
TEST(CountingText, ACountInPartsOnlyMovesForward) {
  CountWatch watch;
  watch.parts = 2;
  watch.branches = 1000;
  watch.done = 979;
  // Half of 979/1000 is 489.5 thousandths, rounded down.
  EXPECT_EQ(watch.tenthsDone(), 489);
  watch.part = 1;
  watch.branches = 7;
  watch.done = 0;
  EXPECT_EQ(watch.tenthsDone(), 500);
  watch.done = 1;
  // The finished first part gives 500, and one of seven branches adds a seventh of the other 500,
  // 71 rounded down.
  EXPECT_EQ(watch.tenthsDone(), 571);
  watch.done = 7;
  EXPECT_EQ(watch.tenthsDone(), 1000);
}

TEST(CountingText, TimeLeftReadsInTheUnitThatFits) {
  EXPECT_EQ(timeLeftText(0s), "about 1 s left");
  EXPECT_EQ(timeLeftText(89s), "about 89 s left");
  // From 90 s the unit is minutes, and 1.5 rounds up to 2; 3 h 20 min below rounds down to 3 h.
  EXPECT_EQ(timeLeftText(90s), "about 2 min left");
  EXPECT_EQ(timeLeftText(89min), "about 89 min left");
  EXPECT_EQ(timeLeftText(3h + 20min), "about 3 h left");
}

TEST(CountingText, InterruptedSaysHowFarItGot) {
  CountWatch watch;
  watch.branches = 1000;
  watch.done = 453;
  std::array<char, 200> text{};
  std::size_t length = interruptedCountText("nonattack", watch, text.data(), text.size());
  EXPECT_EQ(std::string(text.data(), length), "nonattack: interrupted while counting, 45.3% done");
  watch.parts = 2;
  watch.part = 1;
  watch.counted = 1234567;
  length = interruptedCountText("nonattack", watch, text.data(), text.size());
  // The second of two parts at 45.3% makes (100 + 45.3) / 2 = 72.65%, cut to 72.6%.
  EXPECT_EQ(std::string(text.data(), length),
            "nonattack: interrupted while counting, 72.6% done, 1,234,567 found so far");
}

// The time left is told once three readings a second apart or more agree
// within a fifth, and not while they scatter.
TEST(TimeLeftTest, IsToldOnceItIsSteady) {
  TimeLeft left;
  const Clock::time_point start = Clock::now();
  // The time left follows from the time spent and the share done: 1 s for 0.10 leaves 1 * 0.9 /
  // 0.1 = 9 s.
  const auto reading = [&](Clock::duration at, double share) {
    return left.update(start + at, at, share);
  };
  EXPECT_FALSE(reading(1s, 0.10));     // 9 s left
  EXPECT_FALSE(reading(2s, 0.25));     // 6 s: more than a fifth off
  EXPECT_FALSE(reading(3s, 0.33));     // 6.1 s
  EXPECT_FALSE(reading(3500ms, 0.4));  // under a second since the last reading
  // Told here only because the reading at 3.5 s was not kept: measured from that one, this would
  // come too soon as well.
  const auto told = reading(4s, 0.4);  // 6 s
  ASSERT_TRUE(told.has_value());
  // The latest reading itself, not the mean of the three, which would be about 6.03.
  EXPECT_NEAR(std::chrono::duration<double>(*told).count(), 6.0, 0.01);
  left.reset();
  // 5 s left would agree with the readings before, so only the reset keeps it untold.
  EXPECT_FALSE(reading(5s, 0.5));
}

// Time is passed in as offsets from start_, so no test has to sleep. The line is built from out_
// and start_, which must therefore be declared before it.
class Line : public testing::Test {
 protected:
  std::ostringstream out_;
  Clock::time_point start_ = Clock::now();
  ProgressLine line_{out_, start_};

  void show(long long found, Clock::duration at, int width = 80) {
    line_.show("found " + std::to_string(found), width, start_ + at);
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
  // Only 150 ms after the drawing at 1.25 s, so it is skipped; the wait runs from the last
  // drawing, not from the last call.
  show(40, 1s + 400ms);
  show(50, 2s + 100ms);
  EXPECT_EQ(out_.str(),
            kMakeRoom + drawing("found 10") + drawing("found 30") + drawing("found 50"));
}

TEST_F(Line, IsErasedOnce) {
  show(10, 1s);
  // Empties the captured output only; the line still counts as drawn.
  out_.str("");
  line_.erase();
  line_.erase();
  EXPECT_EQ(out_.str(), kToLineBelow + kClearAndBack);
}

TEST_F(Line, KeepsOutOfTheLastColumn) {
  // Width 8 leaves 7 columns, so "found 10" loses its last digit. Width 1 leaves none, and nothing
  // is drawn though a second has passed.
  show(10, 1s, 8);
  show(20, 2s, 1);
  EXPECT_EQ(out_.str(), kMakeRoom + drawing("found 1"));
}

}  // namespace
