// Both programs with standard error on a terminal. A listing that runs for
// over a second shows its progress there and takes it away when it ends, or
// when a signal ends it; a shorter one, or a terminal that cannot move its
// cursor, gets nothing. The long listings are held up by the test for over a
// second, so what they show does not depend on the speed of the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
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
  const model::Arrangements queens = model::arrangements(3, kNonattack.side, 1);
  const Outcome outcome = runOnTerminal(NONATTACK_PROGRAM, "3 1 1", "xterm");
  expectListing(outcome, kAskNumber + kNonattack.countLabel + std::to_string(queens.count));
  EXPECT_EQ(outcome.file, queens.file);
  EXPECT_EQ(outcome.err, "");

  const Outcome mini = runOnTerminal(NONATTACK_MINI_PROGRAM, "1 1 4", "xterm");
  expectListing(mini, kMiniAskNumber);
  EXPECT_EQ(mini.file, "11\n11\n\n");
  EXPECT_EQ(mini.err, "");
}

// Sixteen kings on the chessboard: 281,571 boards.
const std::vector<std::string> kChessboard = {"--side", "8"};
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
    "found ([0-9]{1,3}(,[0-9]{3})*) \\(([0-9]+) (B|kB|MB)\\), first piece on cell ([0-9]+) of 64, "
    "[0-9]+:[0-5][0-9]"
    "\033\\[K\0338");

// Holds the listing up for over a second after it has begun: until its first
// board is written, the test reads nothing of output.txt, and the program
// cannot get more than a pipe's worth of boards ahead of the test.
void holdUp(SteeredRun& run) {
  run.awaitFirstWrite();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
}

Outcome heldUpListing(const std::string& term) {
  SteeredRun run(NONATTACK_PROGRAM, kSixteenKings, term, kChessboard);
  holdUp(run);
  return run.finish();
}

long long number(std::string digits) {
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  return std::stoll(digits);
}

// Checks that standard error is the room, drawings whose count never goes
// back, and `ending`; returns the number of drawings.
int expectDrawnThenEnded(const std::string& err, long long most, const std::string& ending) {
  EXPECT_EQ(err.rfind(kMakeRoom, 0), 0U) << err;
  if (err.size() < kMakeRoom.size() + ending.size()) {
    ADD_FAILURE() << "too short to hold a drawing: " << err;
    return 0;
  }
  EXPECT_EQ(err.substr(err.size() - ending.size()), ending);
  const std::string drawings =
      err.substr(kMakeRoom.size(), err.size() - kMakeRoom.size() - ending.size());
  long long last = 0;
  int count = 0;
  for (std::sregex_iterator it(drawings.begin(), drawings.end(), kDrawing), end; it != end; ++it) {
    const long long found = number((*it)[1]);
    EXPECT_GE(found, last) << "the count went back";
    EXPECT_LE(found, most);
    // The size written is that of the boards found, each 73 bytes.
    const long long size = std::stoll((*it)[3]);
    const std::string unit = (*it)[4];
    const long long scale = unit == "B" ? 1 : unit == "kB" ? 1000 : 1000 * 1000;
    EXPECT_EQ(size, found * static_cast<long long>(kBlockSize) / scale) << (*it)[0];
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
  EXPECT_LE(expectDrawnThenEnded(outcome.err, 281571, kErasing), 4 * seconds.count() + 1)
      << "redrawn too often";
}

TEST(Terminal, ScriptListingShowsItsProgressToo) {
  SteeredRun run(NONATTACK_PROGRAM, "", "xterm",
                 {"--side", "8", "--piece", "king", "--list", "16"});
  holdUp(run);
  const Outcome outcome = run.finish();
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "281571\n");
  EXPECT_TRUE(outcome.file == wholeListing().file) << "the arrangement files differ";
  expectDrawnThenEnded(outcome.err, 281571, kErasing);
}

// Ten knights on the 16x16 board take seconds of work on one thread, along
// a broken profile whose steps are alike. The test holds the count still
// (SIGSTOP) once it has begun (its progress line catches SIGINT then), for
// over a second, so that it has run that long by the clock with most of
// its work ahead, however fast the machine: its progress line is due the
// moment it goes on.
const std::vector<std::string> kEndlessCount = {"--side",  "16", "--piece", "knight",
                                                "--count", "10", "--jobs",  "1"};

void holdStill(SteeredRun& run, bool onTerminal = true) {
  ASSERT_TRUE(onTerminal ? run.awaitCaught(SIGINT) : run.awaitWork(std::chrono::milliseconds(50)))
      << "the count ended at once";
  run.send(SIGSTOP);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
}
const std::regex kCounting(
    "\0337\033D\rcounting: [0-9]+\\.[0-9]% done(, [0-9,]+ found so "
    "far)?(, about [0-9]+ (s|min|h) left)?, [0-9]+:[0-5][0-9]\033\\[K\0338");

TEST(Terminal, CountShowsItsProgressAndLeavesALineWhenInterrupted) {
  SteeredRun run(NONATTACK_PROGRAM, "", "xterm", kEndlessCount);
  holdStill(run);
  run.send(SIGCONT);
  while (run.take() && !std::regex_search(run.err(), kCounting)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run.send(SIGINT);
  const Outcome outcome = run.finish();
  EXPECT_FALSE(outcome.exited);
  EXPECT_EQ(outcome.signal, SIGINT);
  EXPECT_EQ(outcome.out, "");
  const std::regex line(
      "\033D\033M(\0337\033D\rcounting: [^\033]*\033\\[K\0338)+"
      "\033D\rnonattack: interrupted while counting, [0-9]+\\.[0-9]% "
      "done(, [0-9,]+ found so far)?"
      "\033\\[K\r\n");
  EXPECT_TRUE(std::regex_match(outcome.err, line)) << outcome.err;
}

// A count ended before its first drawing still leaves its line, on the
// line below the cursor, where the drawings would have gone. (On a machine
// slow enough to draw before the signal lands, it ends as above.)
TEST(Terminal, CountInterruptedBeforeItsFirstDrawingLeavesItsLine) {
  SteeredRun run(NONATTACK_PROGRAM, "", "xterm", kEndlessCount);
  ASSERT_TRUE(run.awaitCaught(SIGINT)) << "the count ended at once";
  run.send(SIGINT);
  const Outcome outcome = run.finish();
  EXPECT_FALSE(outcome.exited);
  EXPECT_EQ(outcome.signal, SIGINT);
  EXPECT_EQ(outcome.out, "");
  const std::regex line(
      "(\033D\033M(\0337\033D\rcounting: [^\033]*\033\\[K\0338)+)?"
      "\033D\rnonattack: interrupted while counting, [0-9]+\\.[0-9]% done(, [0-9,]+ found so "
      "far)?\033\\[K\r\n");
  EXPECT_TRUE(std::regex_match(outcome.err, line)) << outcome.err;
}

// The share done moves as the count goes on: the line is read until it shows
// a larger share than it first did.
TEST(Terminal, CountsShareMoves) {
  SteeredRun run(NONATTACK_PROGRAM, "", "xterm", kEndlessCount);
  holdStill(run);
  run.send(SIGCONT);
  const std::regex share("counting: [^\033]*?([0-9]+)\\.([0-9])% done");
  long long first = -1;
  long long latest = -1;
  while (run.take() && (first < 0 || latest <= first)) {
    std::smatch found;
    for (auto at = run.err().cbegin(); std::regex_search(at, run.err().cend(), found, share);
         at = found[0].second) {
      latest = std::stoll(found[1]) * 10 + std::stoll(found[2]);
      first = first < 0 ? latest : first;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.send(SIGINT);
  run.finish();
  EXPECT_GT(latest, first) << "the share never moved from " << first << " tenths of a percent";
}

// Without a terminal a count says nothing of its progress, even after a
// second, and a signal ends it quietly.
TEST(Terminal, CountWithErrorsToAFileWritesNothingThere) {
  SteeredRun run(NONATTACK_PROGRAM, "", "", kEndlessCount);
  holdStill(run, false);
  run.send(SIGINT);
  run.send(SIGCONT);
  const Outcome outcome = run.finish();
  EXPECT_FALSE(outcome.exited);
  EXPECT_EQ(outcome.signal, SIGINT);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
}

TEST(Terminal, DumbTerminalGetsNothing) {
  const Outcome outcome = heldUpListing("dumb");
  expectListing(outcome, kFound);
  EXPECT_TRUE(outcome.file == wholeListing().file) << "the arrangement files differ";
  EXPECT_EQ(outcome.err, "");
}

// A listing ended by a signal leaves a line in place of its progress line,
// saying how many boards it found and how many of them output.txt holds,
// and ends by that signal with every board it had written whole. The test
// stops reading output.txt once the progress line is drawn, so the listing
// is still going when the signal comes. If the signal finds it working, it
// writes what it holds before it ends; if it finds it waiting on the full
// pipe, that write is broken off and the chunk it held, at most a pipe's
// atomic write of boards and the one being taken in, is lost to the file.
// Which of the two happens depends on how soon the test sends the signal,
// so either is taken, as long as the line tells what the file holds.
struct Interruption {
  int signal;
  std::vector<std::string> arguments;
  std::string input;
  std::string out;  // standard output
};

void PrintTo(const Interruption& interruption, std::ostream* os) {
  *os << sigabbrev_np(interruption.signal);
}

const Interruption kInterruptions[] = {
    {SIGINT, kChessboard, kSixteenKings, kAskNumber},
    {SIGTERM, kChessboard, kSixteenKings, kAskNumber},
    {SIGHUP, kChessboard, kSixteenKings, kAskNumber},
    {SIGINT, {"--side", "8", "--piece", "king", "--list", "16"}, "", ""},
};

class Interrupted : public testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, ListingLeavesALineAndEndsByTheSignal) {
  const Interruption& interruption = GetParam();
  SteeredRun run(NONATTACK_PROGRAM, interruption.input, "xterm", interruption.arguments);
  holdUp(run);
  while (run.take() && !std::regex_search(run.err(), kDrawing)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(run.take()) << "the listing ended before the signal";
  run.send(interruption.signal);
  const Outcome outcome = run.finish();

  EXPECT_FALSE(outcome.exited);
  EXPECT_EQ(outcome.signal, interruption.signal);
  EXPECT_EQ(outcome.out, interruption.out);
  EXPECT_EQ(outcome.files, std::set<std::string>{"output.txt"});
  const auto boards = static_cast<long long>(outcome.file.size() / kBlockSize);
  const std::regex kEnding(
      "\033D\rnonattack: interrupted after ([0-9,]+) arrangements, (all|([0-9,]+)) of them "
      "whole in output.txt\033\\[K\r\n$");
  std::smatch ending;
  ASSERT_TRUE(std::regex_search(outcome.err, ending, kEnding)) << outcome.err;
  const long long given = number(ending[1]);
  const long long written = ending[3].matched ? number(ending[3]) : given;
  EXPECT_EQ(written, boards) << "the line is not what the file holds";
  EXPECT_TRUE(!ending[3].matched || written < given) << "says part of them where all are whole";
  EXPECT_LE(given - written, static_cast<long long>(PIPE_BUF / kBlockSize) + 1);
  expectDrawnThenEnded(outcome.err, given, ending[0]);
  const std::string& whole = wholeListing().file;
  EXPECT_GT(outcome.file.size(), 0U);
  EXPECT_LT(outcome.file.size(), whole.size());
  EXPECT_EQ(outcome.file.size() % kBlockSize, 0U) << "a board was cut";
  EXPECT_TRUE(whole.compare(0, outcome.file.size(), outcome.file) == 0)
      << "the boards written are not the listing's first";
}

INSTANTIATE_TEST_SUITE_P(BySignal, Interrupted, testing::ValuesIn(kInterruptions),
                         [](const testing::TestParamInfo<Interruption>& info) {
                           return std::string(sigabbrev_np(info.param.signal)) +
                                  (info.param.input.empty() ? "ForAScript" : "");
                         });

}  // namespace
