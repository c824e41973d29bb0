// What a script sees when writing fails: a full disk or a file-size limit
// ends a listing at its first failed write and leaves only whole boards; a
// standard output that cannot be written is said, with the reason; and the
// arrangements go down a pipe with --output -.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dialogues.h"
#include "model.h"
#include "run_program.h"
#include "session.h"

namespace {

// Piece codes as a user types them.
constexpr int kKing = 2;
constexpr int kQueen = 3;
constexpr int kBishop = 4;

// Runs `program` with `arguments` under a shell that first runs `before`,
// as "ulimit -f 24" or a redirection of standard output.
Outcome runAfter(const std::string& before, const std::string& program,
                 const std::vector<std::string>& arguments, const std::string& input = "",
                 const std::function<void(const std::filesystem::path&)>& prepare = {}) {
  std::vector<std::string> words = {"-c", before + R"( exec "$0" "$@")", program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return runProgram("/bin/sh", input, prepare, words);
}

// The file holds only whole boards, and they are the first of the listing.
void expectWholeBoards(const std::string& file, int side, int piece, int pieces) {
  const std::size_t block = static_cast<std::size_t>(side) * (side + 1) + 1;
  ASSERT_EQ(file.size() % block, 0U) << "a board is cut off";
  const auto whole = static_cast<long long>(file.size() / block);
  EXPECT_GT(whole, 0);
  EXPECT_EQ(file, model::arrangements(piece, side, pieces, whole).file);
}

// 24 kB take 336 boards of 8x8; ten bishops stand in 12,448,832 ways.
TEST(FullDisk, FileSizeLimitEndsAListingAtOnceWithWholeBoards) {
  const Outcome outcome = runAfter("ulimit -f 24 &&", NONATTACK_PROGRAM,
                                   {"--side", "8", "--piece", "bishop", "--list", "10"});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "") << "no count";
  EXPECT_EQ(outcome.err, "nonattack: cannot write output.txt: File too large\n");
  expectWholeBoards(outcome.file, 8, kBishop, 10);
}

TEST(FullDisk, EndsAListingAtOnce) {
  const Outcome outcome = runProgram(NONATTACK_PROGRAM, "", diskIsFull,
                                     {"--side", "8", "--piece", "knight", "--list", "20"});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "nonattack: cannot write output.txt: No space left on device\n");
}

// The dialogue keeps its count and its status, says once what went wrong,
// and leaves whole boards.
TEST(FullDisk, DialogueStillCountsThemAll) {
  const int side = 6;
  const int pieces = 4;
  const Outcome outcome =
      runAfter("ulimit -f 1 &&", NONATTACK_PROGRAM, {"--side", std::to_string(side)},
               "2 1 " + std::to_string(pieces));
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  const long long all = model::arrangements(kKing, side, pieces).count;
  EXPECT_EQ(outcome.out, kNonattack.askPiece + kNonattack.askMode + kNonattack.askNumber +
                             "\nNumber of arrangements: " + std::to_string(all));
  EXPECT_EQ(outcome.err, "nonattack: cannot write output.txt: File too large\n");
  expectWholeBoards(outcome.file, side, kKing, pieces);
}

// Appended to a file, as by >>, a listing that fails midway cuts back only
// what it wrote: what the file held before stays, followed by whole boards,
// the first of the listing.
const std::string kHeld(20000, '#');

void keepWhatWasThere(const std::filesystem::path& folder) {
  writeFile(folder / "output.txt", kHeld);
}

void expectHeldThenWholeBoards(const Outcome& outcome, const std::string& reason) {
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "nonattack: cannot write standard output: " + reason + "\n");
  ASSERT_GE(outcome.file.size(), kHeld.size());
  EXPECT_TRUE(outcome.file.compare(0, kHeld.size(), kHeld) == 0) << "what the file held is gone";
  expectWholeBoards(outcome.file.substr(kHeld.size()), 8, kBishop, 10);
}

TEST(Appending, AListingAddsToWhatTheFileHolds) {
  const Outcome outcome = runAfter(
      "exec >> output.txt;", NONATTACK_PROGRAM,
      {"--side", "6", "--piece", "queen", "--list", "6", "--output", "-"}, "", keepWhatWasThere);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "4\n");
  EXPECT_EQ(outcome.file, kHeld + model::arrangements(kQueen, 6, 6).file);
}

TEST(Appending, FileSizeLimitCutsBackOnlyTheListing) {
  // 64 blocks of 512 bytes hold what was there and 174 boards of 8x8.
  const Outcome outcome = runAfter(
      "ulimit -f 64 && exec >> output.txt;", NONATTACK_PROGRAM,
      {"--side", "8", "--piece", "bishop", "--list", "10", "--output", "-"}, "", keepWhatWasThere);
  expectHeldThenWholeBoards(outcome, "File too large");
}

// A file system of 64 kB, mounted for the run alone (in namespaces of its
// own, where the system allows them), fills up midway.
TEST(Appending, FullFileSystemCutsBackOnlyTheListing) {
  if (runProgram("/usr/bin/unshare", "", {}, {"-rm", "true"}).status != 0) {
    GTEST_SKIP() << "this system makes no mount namespaces for a test";
  }
  const Outcome outcome = runProgram(
      "/usr/bin/unshare", "", keepWhatWasThere,
      {"-rm", "/bin/sh", "-c",
       R"(mkdir small && mount -t tmpfs -o size=64k tmpfs small && cp output.txt small/ &&
          "$0" --side 8 --piece bishop --list 10 --output - >> small/output.txt;
          status=$?; cp small/output.txt output.txt; exit $status)",
       NONATTACK_PROGRAM});
  expectHeldThenWholeBoards(outcome, "No space left on device");
}

// The arrangement file is written by two opens, whatever the length of the
// listing: one that empties it and one for every board, as inotify sees
// the closes of the file opened for writing. (It folds events alike that
// follow one another, so the writes between are watched too.)
TEST(Listing, OpensTheFileOnceForAllItsBoards) {
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  const model::Arrangements kings = model::arrangements(kKing, 6, 6);
  const Outcome outcome = runProgram(NONATTACK_PROGRAM, "",
                                     [watch](const std::filesystem::path& folder) {
                                       writeFile(folder / "output.txt", "");
                                       inotify_add_watch(watch, (folder / "output.txt").c_str(),
                                                         IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE);
                                     },
                                     {"--side", "6", "--piece", "king", "--list", "6"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, std::to_string(kings.count) + "\n");
  EXPECT_TRUE(outcome.file == kings.file);
  int closes = 0;
  std::array<char, 4096> events{};
  for (ssize_t got = 0; (got = read(watch, events.data(), events.size())) > 0;) {
    for (ssize_t at = 0; at < got;) {
      inotify_event event{};
      std::memcpy(&event, events.data() + at, sizeof event);
      closes += (event.mask & IN_CLOSE_WRITE) != 0 ? 1 : 0;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  close(watch);
  EXPECT_EQ(closes, 2) << "for " << kings.count << " boards";
}

struct Unwritten {
  const char* program;
  std::vector<std::string> arguments;
  std::string input;
  int status;  // the dialogues keep theirs
};

void PrintTo(const Unwritten& run, std::ostream* os) {
  *os << run.program;
  for (const std::string& argument : run.arguments) {
    *os << ' ' << argument;
  }
}

class StandardOutput : public testing::TestWithParam<Unwritten> {};

// Every program and mode says that standard output could not be written,
// and why.
TEST_P(StandardOutput, ThatCannotBeWrittenIsSaid) {
  const Unwritten& run = GetParam();
  const Outcome outcome = runAfter(
      "exec > /dev/full;", run.program, run.arguments, run.input,
      [](const std::filesystem::path& folder) { writeFile(folder / "output.txt", "1\n\n"); });
  const std::string name = std::filesystem::path(run.program).filename();
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, run.status);
  EXPECT_EQ(outcome.err, name + ": cannot write standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, StandardOutput,
    testing::Values(Unwritten{NONATTACK_PROGRAM, {"--help"}, "", 1},
                    Unwritten{NONATTACK_PROGRAM, {"--version"}, "", 1},
                    Unwritten{NONATTACK_PROGRAM, {"--piece", "queen", "--count", "4"}, "", 1},
                    Unwritten{NONATTACK_PROGRAM, {"--piece", "queen", "--table"}, "", 1},
                    Unwritten{NONATTACK_PROGRAM, {"--piece", "queen", "--max"}, "", 1},
                    Unwritten{NONATTACK_PROGRAM, {"--piece", "queen", "--list", "4"}, "", 1},
                    Unwritten{NONATTACK_PROGRAM, {}, "3 1 4", 0},
                    Unwritten{NONATTACK_PROGRAM, {}, "3 2", 0},
                    Unwritten{NONATTACK_MINI_PROGRAM, {}, "5 2", 0},
                    Unwritten{NONATTACK_MINI_PROGRAM, {"--help"}, "", 1},
                    Unwritten{NONATTACK_SHOW_PROGRAM, {}, "", 1},
                    Unwritten{NONATTACK_SHOW_PROGRAM, {"--format", "count"}, "", 1},
                    Unwritten{NONATTACK_SHOW_PROGRAM, {"--version"}, "", 1}));

// With --output -, the arrangements have standard output to themselves, and
// their number goes to standard error; no file is made.
TEST(Pipe, ListsToStandardOutput) {
  const Outcome outcome =
      runProgram(NONATTACK_PROGRAM, "", {},
                 {"--side", "6", "--piece", "queen", "--list", "6", "--output", "-"});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, model::arrangements(kQueen, 6, 6).file);
  EXPECT_EQ(outcome.err, "4\n");
  EXPECT_EQ(outcome.files, std::set<std::string>{});
}

TEST(Pipe, IntoNonattackShow) {
  const Outcome outcome =
      runProgram("/bin/sh", "", {},
                 {"-c",
                  "\"$0\" --side 8 --piece queen --list 8 --output - | \"$1\" --unique "
                  "--format count -",
                  NONATTACK_PROGRAM, NONATTACK_SHOW_PROGRAM});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "92 12\n");
  EXPECT_EQ(outcome.err, "92\n");
}

// A reader that goes away, as head does, ends the listing quietly.
TEST(Pipe, ClosedByTheReaderEndsTheListingQuietly) {
  const Outcome outcome = runProgram(
      "/bin/bash", "", {},
      {"-c",
       R"("$0" --side 8 --piece bishop --list 10 --output - | head -n 3; echo "${PIPESTATUS[0]}")",
       NONATTACK_PROGRAM});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, model::arrangements(kBishop, 8, 10, 1).file.substr(0, 27) + "141\n");
  EXPECT_EQ(outcome.err, "");
}

}  // namespace
