// Both programs with standard error on a terminal. A listing that runs for
// over a second shows its progress there and takes it away when it ends, or
// when a signal ends it; a shorter one, or a terminal that cannot move its
// cursor, gets nothing. The long listings are held up by the test for over a
// second, so what they show does not depend on the speed of the machine.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "dialogues.h"
#include "model.h"
#include "run_program.h"

namespace {

const std::string kAskNumber = kNonattack.askPiece + kNonattack.askMode + kNonattack.askNumber;
const std::string kMiniAskNumber =
    kNonattackMini.askPiece + kNonattackMini.askMode + kNonattackMini.askNumber;

void expectListing(const Outcome& outcome, const std::string& out) {
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, out);
  EXPECT_EQ(outcome.files, std::set<std::string>{"output.txt"});
}

// The search looks at the clock only every few thousand cells it tries, so
// these listings, which try fewer, show nothing however slow the machine.
TEST(Terminal, ShortListingsShowNothing) {
  constexpr int side = NONATTACK_BOARD_SIDE;
  const model::Arrangements queens = model::arrangements(3, side, 1);
  const Outcome outcome = runOnTerminal(NONATTACK_PROGRAM, "3 1 1", "xterm");
  expectListing(outcome, kAskNumber + kNonattack.countLabel + std::to_string(queens.count));
  EXPECT_EQ(outcome.file, queens.file);
  EXPECT_EQ(outcome.err, "");

  const Outcome mini = runOnTerminal(NONATTACK_MINI_PROGRAM, "1 1 4", "xterm");
  expectListing(mini, kMiniAskNumber);
  EXPECT_EQ(mini.file, "11\n11\n\n");
  EXPECT_EQ(mini.err, "");
}

#if NONATTACK_BOARD_SIDE == 8
// Sixteen kings on the chessboard: 281,571 boards.
const std::string kSixteenKings = "2 1 16";
const std::string kFound = kAskNumber + kNonattack.countLabel + "281571";
constexpr std::size_t kBlockSize = 8 * 9 + 1;
constexpr std::size_t kFileSize = 281571 * kBlockSize;

// Room is made once; each drawing goes to the line below and comes back, and
// the last visit to that line clears it.
const std::string kMakeRoom = "\033D\033M";
const std::string kErasing = "\0337\033D\r\033[K\0338";
const std::regex kDrawing(
    "\0337\033D\r"
    "found ([0-9]+), first piece on cell ([0-9]+) of 64, [0-9]+:[0-5][0-9]"
    "\033\\[K\0338");

// Holds the listing up for over a second after it has begun: until its first
// board is written, the test reads nothing of output.txt, and the program
// cannot get more than a pipe's worth of boards ahead of the test.
void holdUp(SteeredRun& run) {
  run.awaitFirstWrite();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
}

Outcome heldUpListing(const std::string& term) {
  SteeredRun run(NONATTACK_PROGRAM, kSixteenKings, term);
  holdUp(run);
  return run.finish();
}

// Checks that standard error is the room, drawings whose count never goes
// back, and the erasing; returns the number of drawings.
int expectDrawnThenErased(const std::string& err, long long most) {
  EXPECT_EQ(err.rfind(kMakeRoom, 0), 0U) << err;
  if (err.size() < kMakeRoom.size() + kErasing.size()) {
    ADD_FAILURE() << "too short to hold a drawing: " << err;
    return 0;
  }
  EXPECT_EQ(err.substr(err.size() - kErasing.size()), kErasing);
  const std::string drawings =
      err.substr(kMakeRoom.size(), err.size() - kMakeRoom.size() - kErasing.size());
  long long last = 0;
  int count = 0;
  for (std::sregex_iterator it(drawings.begin(), drawings.end(), kDrawing), end; it != end; ++it) {
    const long long found = std::stoll((*it)[1]);
    EXPECT_GE(found, last) << "the count went back";
    EXPECT_LE(found, most);
    last = found;
    ++count;
  }
  EXPECT_EQ(std::regex_replace(drawings, kDrawing, ""), "") << "something else was drawn";
  EXPECT_GE(count, 1);
  return count;
}

// The whole listing, with standard error to a file: the same dialogue and
// boards, and nothing on standard error.
const Outcome& wholeListing() {
  static const Outcome outcome = heldUpListing("");
  return outcome;
}

TEST(Terminal, ListingWithErrorsToAFileWritesNothingThere) {
  const Outcome& outcome = wholeListing();
  expectListing(outcome, kFound);
  EXPECT_EQ(outcome.file.size(), kFileSize);
  EXPECT_EQ(outcome.err, "");
}

TEST(Terminal, LongListingShowsItsProgressThenTakesItAway) {
  const auto begun = std::chrono::steady_clock::now();
  const Outcome outcome = heldUpListing("xterm");
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun);
  expectListing(outcome, kFound);
  EXPECT_TRUE(outcome.file == wholeListing().file) << "the arrangement files differ";
  // The program draws at most four times a second of its own run, which lies
  // within the test's.
  EXPECT_LE(expectDrawnThenErased(outcome.err, 281571), 4 * seconds.count() + 1)
      << "redrawn too often";
}

TEST(Terminal, DumbTerminalGetsNothing) {
  const Outcome outcome = heldUpListing("dumb");
  expectListing(outcome, kFound);
  EXPECT_TRUE(outcome.file == wholeListing().file) << "the arrangement files differ";
  EXPECT_EQ(outcome.err, "");
}

// A listing ended by a signal takes its line away and ends by that signal,
// leaving every board it had written whole. The test stops reading
// output.txt once the line is drawn, so the listing is still going when the
// signal comes.
class Interrupted : public testing::TestWithParam<int> {};

TEST_P(Interrupted, ListingTakesItsLineAwayAndEndsByTheSignal) {
  SteeredRun run(NONATTACK_PROGRAM, kSixteenKings, "xterm");
  holdUp(run);
  while (run.take() && !std::regex_search(run.err(), kDrawing)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run.send(GetParam());
  const Outcome outcome = run.finish();

  EXPECT_FALSE(outcome.exited);
  EXPECT_EQ(outcome.signal, GetParam());
  EXPECT_EQ(outcome.out, kAskNumber);
  EXPECT_EQ(outcome.files, std::set<std::string>{"output.txt"});
  expectDrawnThenErased(outcome.err, 281571);
  const std::string& whole = wholeListing().file;
  EXPECT_GT(outcome.file.size(), 0U);
  EXPECT_LT(outcome.file.size(), whole.size());
  EXPECT_EQ(outcome.file.size() % kBlockSize, 0U) << "a board was cut";
  EXPECT_TRUE(whole.compare(0, outcome.file.size(), outcome.file) == 0)
      << "the boards written are not the listing's first";
}

INSTANTIATE_TEST_SUITE_P(BySignal, Interrupted, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });
#endif

}  // namespace
