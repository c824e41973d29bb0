// nonattack on boards past 16 rows or columns, end to end: listings and the
// dialogue against the independent model and the known maxima, listings of
// the most pieces against their known numbers, counts by formula and of
// queens, and what is refused there.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogues.h"
#include "known_maxima.h"
#include "model.h"
#include "run_program.h"
#include "sample.h"
#include "scripts.h"
#include "session.h"

namespace {

std::string boardName(int rows, int columns) {
  return std::to_string(rows) + "x" + std::to_string(columns);
}

struct Listing {
  int rows;
  int columns;
  int piece;
  int pieces;
};

void PrintTo(const Listing& listing, std::ostream* os) {
  *os << listing.pieces << " of piece " << listing.piece << " on "
      << boardName(listing.rows, listing.columns);
}

// Every piece on boards of one to sixteen words, long either way round:
// every number of pieces on one row of 17, and a few on the others, as many
// as the model lists in a moment.
std::vector<Listing> listings() {
  std::vector<Listing> all;
  for (int piece = 1; piece <= 5; ++piece) {
    for (int pieces = 1; pieces <= model::maximal(piece, 1, 17) + 1; ++pieces) {
      all.push_back({1, 17, piece, pieces});
    }
    for (int pieces = 1; pieces <= 3; ++pieces) {
      all.push_back({17, 2, piece, pieces});
    }
    all.push_back({3, 20, piece, 2});
    all.push_back({17, 17, piece, 2});
    all.push_back({32, 32, piece, 1});
  }
  return sampleOf(all, 3);
}

class WideListing : public testing::TestWithParam<Listing> {};

TEST_P(WideListing, IsTheModels) {
  const auto [rows, columns, piece, pieces] = GetParam();
  const model::Arrangements expected = model::arrangementsOn(piece, rows, columns, pieces);
  const Outcome outcome = runProgram(NONATTACK_PROGRAM, "", {},
                                     {"--board", boardName(rows, columns), "--piece",
                                      std::to_string(piece), "--list", std::to_string(pieces)});
  expectAnswer(outcome, std::to_string(expected.count));
  EXPECT_EQ(outcome.file, expected.file);
}

INSTANTIATE_TEST_SUITE_P(PastTheCores, WideListing, testing::ValuesIn(listings()));

// The dialogue plays there as on any board: a listing against the model,
// and the most of every code against the known maxima.
TEST(WideDialogue, ListsAndFindsTheMost) {
  const Dialogue& d = kNonattack;
  const model::Arrangements queens = model::arrangementsOn(3, 17, 17, 2);
  const Outcome listed = runProgram(NONATTACK_PROGRAM, "3 1 2", {}, {"--side", "17"});
  EXPECT_TRUE(listed.exited);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out,
            d.askPiece + d.askMode + d.askNumber + d.countLabel + std::to_string(queens.count));
  EXPECT_EQ(listed.file, queens.file);
  for (const int side : {17, 20, 32}) {
    for (int type = 0; type <= 6; ++type) {
      const Outcome most = runProgram(NONATTACK_PROGRAM, std::to_string(type) + " 2", {},
                                      {"--side", std::to_string(side)});
      EXPECT_EQ(most.out,
                d.askPiece + d.askMode + d.maximalLabel + std::to_string(knownMaximum(type, side)))
          << "code " << type << " on side " << side;
      EXPECT_EQ(most.file, "");
    }
  }
}

// The most pieces that fit, listed: every arrangement of them, as many as
// are known, with the bound passing over the cells that cannot complete
// one. The most bishops on an n x n board stand in 2^n ways; on a board of
// odd side, the most kings and the most knights in one way, on the squares
// of even row and column and on one colour; a piece that attacks nothing
// fills the board, a level of the search a piece.
TEST(WideListing, OfTheMostIsKnown) {
  expectAnswer(
      runProgram(NONATTACK_PROGRAM, "", {},
                 {"--side", "17", "--piece", "bishop", "--list", "32", "--output", "/dev/null"}),
      "131072");
  std::vector<int> kings;
  std::vector<int> knights;
  for (int cell = 0; cell < 17 * 17; ++cell) {
    if (cell / 17 % 2 == 0 && cell % 17 % 2 == 0) {
      kings.push_back(cell);
    }
    if ((cell / 17 + cell % 17) % 2 == 0) {
      knights.push_back(cell);
    }
  }
  const Outcome king =
      runProgram(NONATTACK_PROGRAM, "", {}, {"--side", "17", "--piece", "king", "--list", "81"});
  expectAnswer(king, "1");
  EXPECT_EQ(king.file, model::block(17, kings));
  const Outcome knight =
      runProgram(NONATTACK_PROGRAM, "", {}, {"--side", "17", "--piece", "knight", "--list", "145"});
  expectAnswer(knight, "1");
  EXPECT_EQ(knight.file, model::block(17, knights));
  std::vector<int> every(std::size_t{32} * 32);
  for (int cell = 0; cell < 32 * 32; ++cell) {
    every[static_cast<std::size_t>(cell)] = cell;
  }
  const Outcome full = runProgram(NONATTACK_PROGRAM, "6 1 1024", {}, {"--side", "32"});
  EXPECT_TRUE(full.exited);
  EXPECT_EQ(full.status, 0);
  EXPECT_EQ(full.file, model::block(32, every));
}

// Where the system's hard limit leaves the stack too little for a listing
// of that many pieces, it is refused before it starts, in one line.
TEST(WideListing, SaysWhenTheStackIsTooSmall) {
  const Outcome outcome =
      runUnder("ulimit -s 1024", "--side 32 --piece knight --list 512", staleFile);
  expectHeldBack(outcome,
                 "nonattack: listing 512 pieces on 32x32 would need [0-9]+ MB of stack, more than "
                 "the 1 MB that ulimit -s allows");
  EXPECT_EQ(outcome.file, "old\n");
}

// Kings and knights past the cores, along the broken profile and cell by
// cell: two of them against every pair of cells on every side from 17 to
// 32; and every piece on narrow boards, every number of them against the
// model's count of every set.
TEST(WideCounts, AreTheModels) {
  std::vector<int> sides;
  for (int side = 17; side <= 32; ++side) {
    sides.push_back(side);
  }
  // A sample's builds hold the cores of five, eight and sixteen words.
  for (const int side : sampled() ? std::vector<int>{17, 22, 32} : sides) {
    for (const int piece : {1, 2}) {
      expectAnswer(runProgram(NONATTACK_PROGRAM, "", {},
                              {"--side", std::to_string(side), "--piece", std::to_string(piece),
                               "--count", "2"}),
                   model::pairsApart(piece, side, side));
    }
  }
  // The model tries every set: a few million here, but for kings and the
  // line pieces on wider boards; under the sanitizers those few alone.
  // Its members are read as the loop's bindings.
  struct Narrow {
    int rows;                 // cppcheck-suppress unusedStructMember
    int columns;              // cppcheck-suppress unusedStructMember
    std::vector<int> pieces;  // cppcheck-suppress unusedStructMember
  };
  const std::vector<int> every =
      kSanitized ? std::vector<int>{2, 3, 5} : std::vector<int>{1, 2, 3, 4, 5};
  for (const auto& [rows, columns, pieces] :
       {Narrow{2, 17, every}, {17, 2, every}, {4, 17, {3, 5}}, {1, 32, {2}}}) {
    for (const int piece : pieces) {
      const std::vector<long long> counts = model::countsOn(piece, rows, columns);
      std::string table;
      for (std::size_t k = 1; k < counts.size(); ++k) {
        table += (k > 1 ? "\n" : "") + std::to_string(k) + " " + std::to_string(counts[k]);
      }
      expectAnswer(runProgram(NONATTACK_PROGRAM, "", {},
                              {"--board", boardName(rows, columns), "--piece",
                               std::to_string(piece), "--table"}),
                   table);
    }
  }
}

// Where the broken profile's states would pass the memory, or could not
// hold what a piece reaches at all, the count is refused before it starts,
// in one line: kings need their 59 GB said, knights on 32x32 more than any
// machine has.
TEST(WideCounts, SayWhatMemoryTheyWouldNeed) {
  if (kSanitized) {
    GTEST_SKIP() << "the sanitizers' programs need more address space than any limit";
  }
  for (const auto& [piece, need] :
       {std::pair{"king", "59 GB of memory, more than"}, std::pair{"knight", "more memory than"}}) {
    expectHeldBack(
        runUnder("ulimit -v 2000000", std::string("--side 32 --piece ") + piece + " --table"),
        std::string("nonattack: the count would need ") + need +
            " the [0-9]+ [MG]B it may take here");
  }
}

// Past the cores' boards the formulas count, exactly past 128 bits: castles
// against the model's count row by row, two bishops against every pair of
// cells, on squares and on rectangles narrow and wide; the most that fit is
// where the tables end.
TEST(PastTheCores, CountsByFormulaExactly) {
  const std::vector<std::string> castles = model::castleCounts(32, 32);
  expectAnswer(
      runProgram(NONATTACK_PROGRAM, "", {}, {"--side", "32", "--piece", "rook", "--count", "27"}),
      castles[27]);
  std::string table;
  for (std::size_t k = 1; k < castles.size(); ++k) {
    table += std::to_string(k) + " " + castles[k] + (k + 1 < castles.size() ? "\n" : "");
  }
  expectAnswer(
      runProgram(NONATTACK_PROGRAM, "", {}, {"--board", "32x32", "--piece", "castle", "--table"}),
      table);
  for (const std::string board : {"17x17", "17x20", "32x32", "17x25", "32x31"}) {
    const int rows = std::stoi(board);
    const int columns = std::stoi(board.substr(board.find('x') + 1));
    expectAnswer(runProgram(NONATTACK_PROGRAM, "", {},
                            {"--board", board, "--piece", "bishop", "--count", "2"}),
                 model::pairsApart(4, rows, columns));  // bishops
    const Outcome bishops =
        runProgram(NONATTACK_PROGRAM, "", {}, {"--board", board, "--piece", "bishop", "--table"});
    const std::string last =
        bishops.out.substr(bishops.out.rfind('\n', bishops.out.size() - 2) + 1);
    expectAnswer(
        runProgram(NONATTACK_PROGRAM, "", {}, {"--board", board, "--piece", "bishop", "--max"}),
        last.substr(0, last.find(' ')));
  }
  expectAnswer(
      runProgram(NONATTACK_PROGRAM, "", {}, {"--side", "20", "--piece", "rook", "--count", "21"}),
      "0");
}

// The classes of a listing of the model's: the arrangements whose cells,
// turned or mirrored by each symmetry of the board (four, or eight on a
// square), come first among their images.
long long classesOf(int piece, int rows, int columns, int pieces) {
  long long classes = 0;
  for (const std::vector<int>& cells :
       model::blocks(model::arrangementsOn(piece, rows, columns, pieces).file, rows, columns)) {
    bool first = true;
    for (int symmetry = 1; symmetry < (rows == columns ? 8 : 4); ++symmetry) {
      std::vector<int> moved;
      for (const int cell : cells) {
        int r = cell / columns;
        int c = cell % columns;
        r = (symmetry & 1) != 0 ? rows - 1 - r : r;
        c = (symmetry & 2) != 0 ? columns - 1 - c : c;
        moved.push_back((symmetry & 4) != 0 ? c * columns + r : r * columns + c);  // a transpose
      }
      std::sort(moved.begin(), moved.end());
      first = first && cells <= moved;
    }
    classes += first ? 1 : 0;
  }
  return classes;
}

// Classes past the cores by Burnside's lemma, exactly: castles' classes
// times the board's symmetries are the sum of what each leaves as it is,
// as the model reckons it, where 27 and more on 32x32 pass 2^128; bishops'
// classes, on rectangles past 41 rows and columns too, against those of the
// model's listing.
TEST(PastTheCores, CountsClassesExactly) {
  for (const auto& [rows, columns] : {std::pair{32, 32}, {32, 31}}) {
    const std::vector<std::string> castles = model::castleCounts(rows, columns);
    const std::vector<std::vector<std::string>> kept = model::castlesKept(rows, columns);
    const Outcome table = runProgram(
        NONATTACK_PROGRAM, "", {},
        {"--board", boardName(rows, columns), "--piece", "castle", "--table", "--unique"});
    EXPECT_EQ(table.status, 0) << table.err;
    std::istringstream lines(table.out);
    std::size_t k = 0;
    std::string count;
    std::string classes;
    while (lines >> k >> count >> classes) {
      ASSERT_LT(k, castles.size());
      std::string total;
      for (const std::vector<std::string>& symmetry : kept) {
        total = total.empty() ? symmetry[k] : model::decimalSum(total, symmetry[k]);
      }
      EXPECT_EQ(count, castles[k]) << k;
      EXPECT_EQ(model::decimalProduct(classes, static_cast<unsigned>(kept.size())), total) << k;
      if (rows == columns && k == 27) {
        std::string both = count;
        both += " " + classes;
        expectAnswer(runProgram(NONATTACK_PROGRAM, "", {},
                                {"--side", "32", "--piece", "rook", "--count", "27", "--unique"}),
                     both);
      }
    }
    EXPECT_EQ(k + 1, castles.size()) << "a line for each number that fits";
  }
  // Its members are read as the loop's bindings.
  const struct {
    int rows;     // cppcheck-suppress unusedStructMember
    int columns;  // cppcheck-suppress unusedStructMember
    int pieces;   // cppcheck-suppress unusedStructMember
  } bishops[] = {{1, 17, 5}, {1, 17, 9}, {2, 18, 3}, {17, 17, 2}, {17, 25, 2}, {32, 31, 1}};
  for (const auto& [rows, columns, pieces] : bishops) {
    const model::Arrangements all = model::arrangementsOn(4, rows, columns, pieces);
    expectAnswer(
        runProgram(NONATTACK_PROGRAM, "", {},
                   {"--board", boardName(rows, columns), "--piece", "bishop", "--count",
                    std::to_string(pieces), "--unique"}),
        std::to_string(all.count) + " " + std::to_string(classesOf(4, rows, columns, pieces)));
  }
}

// Queens past the cores: two against every pair of cells, row by row; n
// of them by joining the rows around a middle band, as published for 17,
// in a bounded memory that a limit of 500 MB holds; and refused where the
// parts would need more memory than the machine allows, as 20 queens do
// under that limit, said as soon as their keys alone would fill far more.
TEST(PastTheCores, CountsQueens) {
  for (const std::string board : {"17x17", "17x30", "32x32"}) {
    const int rows = std::stoi(board);
    const int columns = std::stoi(board.substr(board.find('x') + 1));
    expectAnswer(runProgram(NONATTACK_PROGRAM, "", {},
                            {"--board", board, "--piece", "queen", "--count", "2"}),
                 model::pairsApart(3, rows, columns));  // queens
  }
  if (kSanitized) {
    GTEST_SKIP() << "17 queens take minutes under the sanitizers, whose programs need more "
                    "address space than any limit";
  }
  expectAnswer(
      runProgram(NONATTACK_PROGRAM, "", {}, {"--side", "17", "--piece", "queen", "--count", "17"}),
      "95815104");
  expectAnswer(runUnder("ulimit -v 500000", "--side 17 --piece queen --count 17"), "95815104");
  expectHeldBack(runUnder("ulimit -v 500000", "--side 20 --piece queen --count 20"),
                 "nonattack: the count would need ([0-9]+ MB of memory, more than|more memory "
                 "than) the [0-9]+ MB it may take here");
}

}  // namespace
