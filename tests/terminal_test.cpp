// Both programs with standard error on a terminal. A listing that runs for
// over a second shows its progress there and takes it away when it ends; a
// shorter one, or a terminal that cannot move its cursor, gets nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>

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
// Sixteen kings on the chessboard: 281,571 boards, a listing of a few seconds.
const std::string kSixteenKings = "2 1 16";
const std::string kFound = kAskNumber + kNonattack.countLabel + "281571";
constexpr std::size_t kFileSize = 281571 * (8 * 9 + 1);

TEST(Terminal, LongListingShowsItsProgressThenTakesItAway) {
  const auto begun = std::chrono::steady_clock::now();
  const Outcome outcome = runOnTerminal(NONATTACK_PROGRAM, kSixteenKings, "xterm");
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun);
  expectListing(outcome, kFound);
  EXPECT_EQ(outcome.file.size(), kFileSize);

  // Room is made once; each drawing goes to the line below and comes back,
  // and the last visit to that line clears it.
  const std::regex drawing(
      "\0337\033D\r"
      "found ([0-9]+), first piece on cell ([0-9]+) of 64, [0-9]+:[0-5][0-9]"
      "\033\\[K\0338");
  const std::string erasing = "\0337\033D\r\033[K\0338";
  const std::string& err = outcome.err;
  ASSERT_EQ(err.rfind("\033D\033M", 0), 0U) << err;
  ASSERT_GE(err.size(), erasing.size());
  EXPECT_EQ(err.substr(err.size() - erasing.size()), erasing);

  const std::string drawings = err.substr(4, err.size() - 4 - erasing.size());
  long long last = 0;
  int count = 0;
  for (std::sregex_iterator it(drawings.begin(), drawings.end(), drawing), end; it != end; ++it) {
    const long long found = std::stoll((*it)[1]);
    EXPECT_GE(found, last) << "the count went back";
    EXPECT_LE(found, 281571);
    last = found;
    ++count;
  }
  EXPECT_EQ(std::regex_replace(drawings, drawing, ""), "") << "something else was drawn";
  EXPECT_GE(count, 1);
  EXPECT_LE(count, 4 * seconds.count() + 1) << "redrawn too often";
}

// The progress line goes to standard error only, and only to a terminal.
TEST(Terminal, SameListingWithErrorsToAFileIsTheSameAndWritesNothingThere) {
  const Outcome toFile = runProgram(NONATTACK_PROGRAM, kSixteenKings);
  expectListing(toFile, kFound);
  EXPECT_EQ(toFile.err, "");
  const Outcome onTerminal = runOnTerminal(NONATTACK_PROGRAM, kSixteenKings, "xterm");
  expectListing(onTerminal, kFound);
  EXPECT_NE(onTerminal.err, "");
  EXPECT_EQ(toFile.file.size(), kFileSize);
  EXPECT_TRUE(toFile.file == onTerminal.file) << "the arrangement files differ";
}

TEST(Terminal, DumbTerminalGetsNothing) {
  const Outcome outcome = runOnTerminal(NONATTACK_PROGRAM, kSixteenKings, "dumb");
  expectListing(outcome, kFound);
  EXPECT_EQ(outcome.file.size(), kFileSize);
  EXPECT_EQ(outcome.err, "");
}
#endif

}  // namespace
