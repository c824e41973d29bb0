// What a script sees when writing fails: a full disk or a file-size limit
// ends a listing at its first failed write and leaves only whole boards; a
// standard output that cannot be written is said, with the reason; and the
// arrangements go down a pipe with --output -.
#include <gtest/gtest.h>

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
