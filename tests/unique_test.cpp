// Essentially different arrangements from nonattack itself: --unique with
// --count, --table and --list, against classes found by brute force in the
// model's listing, and against nonattack-show's classes of a full listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model.h"
#include "refusal.h"
#include "run_program.h"
#include "sample.h"

namespace {

// The classes of the model's arrangements: each arrangement's images under
// the turns and mirrors of the board (eight on a square, four otherwise),
// the first of them in the listing's order (the smallest sorted sequence of
// cells) as its key.
struct Classes {
  long long all = 0;
  std::string firsts;  // the blocks of the first arrangement of each class, in order
  long long count = 0;
};

Classes classesOf(int piece, int rows, int columns, int pieces) {
  const int lastRow = rows - 1;
  const int lastColumn = columns - 1;
  const int symmetries = rows == columns ? 8 : 4;
  const auto image = [&](int cell, int symmetry) {
    const int row = cell / columns;
    const int column = cell % columns;
    // The first four keep a rectangle's shape; the last four turn it.
    const int pairs[8][2] = {{row, column},
                             {lastRow - row, column},
                             {row, lastColumn - column},
                             {lastRow - row, lastColumn - column},
                             {column, row},
                             {column, lastRow - row},
                             {lastColumn - column, row},
                             {lastColumn - column, lastRow - row}};
    return pairs[symmetry][0] * columns + pairs[symmetry][1];
  };
  Classes classes;
  std::map<std::vector<int>, bool> seen;
  for (const std::vector<int>& cells :
       model::blocks(model::arrangementsOn(piece, rows, columns, pieces).file, rows, columns)) {
    ++classes.all;
    std::vector<int> key = cells;
    for (int symmetry = 1; symmetry < symmetries; ++symmetry) {
      std::vector<int> moved(cells.size());
      std::transform(cells.begin(), cells.end(), moved.begin(),
                     [&](int cell) { return image(cell, symmetry); });
      std::sort(moved.begin(), moved.end());
      key = std::min(key, moved);
    }
    if (seen.emplace(key, true).second) {
      ++classes.count;
      classes.firsts += model::block(rows, columns, cells);
    }
  }
  return classes;
}

Classes classesOf(int piece, int side, int pieces) {
  return classesOf(piece, side, side, pieces);
}

// `board` is "--side N" or "--board RxC", in two words.
std::vector<std::string> args(std::vector<std::string> board, int piece, const std::string& action,
                              int pieces = 0) {
  std::vector<std::string> all = std::move(board);
  all.insert(all.end(), {"--piece", std::to_string(piece), action});
  if (pieces != 0) {
    all.push_back(std::to_string(pieces));
  }
  all.emplace_back("--unique");
  return all;
}

struct Case {
  int rows;
  int columns;
  int piece;
  int pieces;
};

void PrintTo(const Case& listed, std::ostream* os) {
  *os << listed.pieces << " of piece " << listed.piece << " on " << listed.rows << "x"
      << listed.columns;
}

class Unique : public testing::TestWithParam<Case> {};

// The count and the listing of the classes, and what nonattack-show finds
// in the full listing.
TEST_P(Unique, CountsAndListsTheClassesTheBruteForceFinds) {
  const auto [rows, columns, piece, pieces] = GetParam();
  const std::string board = std::to_string(rows) + "x" + std::to_string(columns);
  const Classes expected = classesOf(piece, rows, columns, pieces);
  const std::string numbers = std::to_string(expected.all) + " " + std::to_string(expected.count);

  const Outcome counted =
      runProgram(NONATTACK_PROGRAM, "", {}, args({"--board", board}, piece, "--count", pieces));
  EXPECT_EQ(counted.status, 0) << counted.err;
  EXPECT_EQ(counted.out, numbers + "\n");

  const Outcome listed =
      runProgram(NONATTACK_PROGRAM, "", {}, args({"--board", board}, piece, "--list", pieces));
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, numbers + "\n");
  EXPECT_EQ(listed.file, expected.firsts);

  const std::string pipe =
      R"("$0" --board $2 --piece $3 --list $4 --output - 2>/dev/null | "$1" --unique --format count -)";
  const Outcome shown = runProgram("/bin/sh", "", {},
                                   {"-c", pipe, NONATTACK_PROGRAM, NONATTACK_SHOW_PROGRAM, board,
                                    std::to_string(piece), std::to_string(pieces)});
  EXPECT_EQ(shown.out, numbers + "\n");
}

// Sides 1 to 3, where most turns and mirrors leave the arrangements as
// they are, every piece on the chessboard's smaller cousins, a few crowded
// boards, and boards that are not square, one row high among them.
INSTANTIATE_TEST_SUITE_P(
    SmallBoards, Unique,
    testing::Values(Case{1, 1, 1, 1}, Case{2, 2, 1, 2}, Case{2, 2, 4, 2}, Case{2, 2, 5, 1},
                    Case{3, 3, 1, 5}, Case{3, 3, 2, 2}, Case{3, 3, 4, 3}, Case{3, 3, 5, 3},
                    Case{3, 3, 3, 2}, Case{4, 4, 3, 4}, Case{4, 4, 1, 8}, Case{4, 4, 1, 4},
                    Case{4, 4, 2, 4}, Case{4, 4, 4, 5}, Case{4, 4, 5, 4}, Case{5, 5, 3, 5},
                    Case{5, 5, 2, 6}, Case{5, 5, 1, 7}, Case{5, 5, 4, 8}, Case{5, 5, 5, 3},
                    Case{6, 6, 3, 6}, Case{6, 6, 1, 18}, Case{1, 4, 5, 1}, Case{1, 5, 2, 3},
                    Case{2, 3, 1, 2}, Case{2, 5, 2, 3}, Case{3, 2, 4, 3}, Case{3, 4, 3, 3},
                    Case{3, 5, 1, 6}, Case{4, 5, 2, 4}, Case{5, 4, 4, 6}, Case{4, 6, 5, 4},
                    Case{5, 3, 1, 5}, Case{6, 5, 3, 5}));

// Past the cores' sides: boards of one to seven words, long either way
// round; under a sample, the narrow ones.
std::vector<Case> wideCases() {
  const std::vector<Case> all = {Case{1, 17, 2, 3}, Case{17, 2, 1, 3},  Case{17, 3, 5, 2},
                                 Case{2, 20, 4, 3}, Case{17, 17, 3, 2}, Case{20, 20, 2, 2},
                                 Case{17, 17, 1, 2}};
  return sampled() ? std::vector<Case>(all.begin(), all.begin() + 4) : all;
}

INSTANTIATE_TEST_SUITE_P(WideBoards, Unique, testing::ValuesIn(wideCases()));

// Every number of knights on 4x4 and 5x5, with their classes.
TEST(UniqueTable, KnightsHaveTheModelsClasses) {
  for (const int side : {4, 5}) {
    std::string expected;
    for (int pieces = 1; pieces <= model::maximal(1, side); ++pieces) {
      const Classes classes = classesOf(1, side, pieces);
      expected += std::to_string(pieces) + " " + std::to_string(classes.all) + " " +
                  std::to_string(classes.count) + "\n";
    }
    const Outcome outcome =
        runProgram(NONATTACK_PROGRAM, "", {}, args({"--side", std::to_string(side)}, 1, "--table"));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, expected) << side << "x" << side;
  }
}

// The essentially different ways of n queens, n = 1 to 12.
TEST(UniqueCount, QueensOnEverySide) {
  const long long classes[] = {1, 0, 0, 1, 2, 1, 6, 12, 46, 92, 341, 1787};
  const long long all[] = {1, 0, 0, 2, 10, 4, 40, 92, 352, 724, 2680, 14200};
  for (int side = 1; side <= 12; ++side) {
    const Outcome outcome = runProgram(NONATTACK_PROGRAM, "", {},
                                       args({"--side", std::to_string(side)}, 3, "--count", side));
    EXPECT_EQ(outcome.out,
              std::to_string(all[side - 1]) + " " + std::to_string(classes[side - 1]) + "\n")
        << side << " queens";
  }
}

TEST(UniqueCount, GoesWithCountTableAndListOnly) {
  const Outcome outcome =
      runProgram(NONATTACK_PROGRAM, "", {}, {"--piece", "queen", "--max", "--unique"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err,
            "nonattack: --unique goes with --count, --table or --list only; see 'nonattack "
            "--help'\n");
}

}  // namespace
