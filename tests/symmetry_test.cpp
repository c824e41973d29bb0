// The arrangements that a symmetry of the board leaves unchanged, and the
// classes that Burnside's lemma makes of them, against a brute force: every
// set of cells of which no two attack each other by the rules stated
// directly, turned and mirrored cell by cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "fixed.h"
#include "model.h"
#include "symmetries.h"

namespace {

// The sanitizers' builds leave out the largest boards, which take them
// minutes.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kMostBruteCells = 16;  // for a piece that attacks nothing: every set
constexpr int kLargestSide = 5;
#else
constexpr int kMostBruteCells = 20;
constexpr int kLargestSide = 6;
#endif

constexpr int kNothing = 6;  // a piece that attacks nothing

// The rules on a board of any shape, stated directly.
bool attacks(int type, int columns, int a, int b) {
  const int dr = std::abs(a / columns - b / columns);
  const int dc = std::abs(a % columns - b % columns);
  switch (type) {
    case 1: return (dr == 1 && dc == 2) || (dr == 2 && dc == 1);
    case 2: return dr <= 1 && dc <= 1;
    case 3: return dr == 0 || dc == 0 || dr == dc;
    case 4: return dr == dc;
    case 5: return dr == 0 || dc == 0;
    default: return false;
  }
}

AttackTable tableOf(int type, int rows, int columns) {
  return {rows, columns, [&](int a, int b) { return attacks(type, columns, a, b); }};
}

Counting on(int jobs) {
  Counting how;
  how.jobs = jobs;
  return how;
}

// Each symmetry as the move of a cell (r, c) on a board of rows by columns.
using Move = std::function<std::pair<int, int>(int r, int c, int rows, int columns)>;
const std::map<Symmetry, Move>& moves() {
  static const std::map<Symmetry, Move> all = {
      {Symmetry::Identity,
       [](int r, int c, int, int) {
         return std::pair{r, c};
       }},
      {Symmetry::QuarterTurn,
       [](int r, int c, int n, int) {
         return std::pair{c, n - 1 - r};
       }},
      {Symmetry::HalfTurn,
       [](int r, int c, int rows, int columns) {
         return std::pair{rows - 1 - r, columns - 1 - c};
       }},
      {Symmetry::ThreeQuarterTurn,
       [](int r, int c, int n, int) {
         return std::pair{n - 1 - c, r};
       }},
      {Symmetry::MirrorRows,
       [](int r, int c, int rows, int) {
         return std::pair{rows - 1 - r, c};
       }},
      {Symmetry::MirrorColumns,
       [](int r, int c, int, int columns) {
         return std::pair{r, columns - 1 - c};
       }},
      {Symmetry::MirrorDiagonal,
       [](int r, int c, int, int) {
         return std::pair{c, r};
       }},
      {Symmetry::MirrorAntiDiagonal,
       [](int r, int c, int n, int) {
         return std::pair{n - 1 - c, n - 1 - r};
       }},
  };
  return all;
}

// A square has all eight; any other board the identity, the half turn and
// the two mirrors of its rows and columns.
std::vector<Symmetry> groupOf(int rows, int columns) {
  if (rows == columns) {
    return {Symmetry::Identity,         Symmetry::QuarterTurn,       Symmetry::HalfTurn,
            Symmetry::ThreeQuarterTurn, Symmetry::MirrorRows,        Symmetry::MirrorColumns,
            Symmetry::MirrorDiagonal,   Symmetry::MirrorAntiDiagonal};
  }
  return {Symmetry::Identity, Symmetry::HalfTurn, Symmetry::MirrorRows, Symmetry::MirrorColumns};
}

// What the brute force finds on one board for one piece: by symmetry, the
// arrangements it leaves unchanged, and the classes, by number of pieces.
struct Brute {
  std::map<Symmetry, std::vector<Tally>> fixed;
  std::vector<Tally> classes;
};

Brute bruteForce(int type, int rows, int columns) {
  const int cells = rows * columns;
  const std::vector<Symmetry> group = groupOf(rows, columns);
  // Each symmetry's images of the cells of each byte of a set.
  std::vector<std::vector<std::vector<std::uint64_t>>> byByte;
  for (const Symmetry symmetry : group) {
    std::vector<std::vector<std::uint64_t>> tables((cells + 7) / 8,
                                                   std::vector<std::uint64_t>(256));
    for (int cell = 0; cell < cells; ++cell) {
      const auto [r, c] = moves().at(symmetry)(cell / columns, cell % columns, rows, columns);
      for (int byte = 0; byte < 256; ++byte) {
        if ((byte >> (cell % 8) & 1) != 0) {
          tables[static_cast<std::size_t>(cell / 8)][static_cast<std::size_t>(byte)] |=
              std::uint64_t{1} << (r * columns + c);
        }
      }
    }
    byByte.push_back(tables);
  }
  const auto image = [&](std::size_t g, std::uint64_t set) {
    std::uint64_t to = 0;
    for (std::size_t b = 0; b < byByte[g].size(); ++b) {
      to |= byByte[g][b][(set >> (8 * b)) & 0xffU];
    }
    return to;
  };
  std::vector<std::uint64_t> attacked(static_cast<std::size_t>(cells));
  for (int a = 0; a < cells; ++a) {
    for (int b = 0; b < cells; ++b) {
      if (a != b && (attacks(type, columns, a, b) || attacks(type, columns, b, a))) {
        attacked[static_cast<std::size_t>(a)] |= std::uint64_t{1} << b;
      }
    }
  }
  Brute brute;
  for (const Symmetry symmetry : group) {
    brute.fixed[symmetry].assign(static_cast<std::size_t>(cells) + 1, 0);
  }
  brute.classes.assign(static_cast<std::size_t>(cells) + 1, 0);
  // Every set of cells of which none attacks another, cell by cell.
  const std::function<void(int, std::uint64_t, std::uint64_t, int)> every =
      [&](int cell, std::uint64_t set, std::uint64_t closed, int pieces) {
        if (cell == cells) {
          bool least = true;
          for (std::size_t g = 0; g < group.size(); ++g) {
            const std::uint64_t to = image(g, set);
            brute.fixed[group[g]][static_cast<std::size_t>(pieces)] += to == set ? 1 : 0;
            least = least && set <= to;
          }
          brute.classes[static_cast<std::size_t>(pieces)] += least ? 1 : 0;
          return;
        }
        every(cell + 1, set, closed, pieces);
        if ((closed >> cell & 1U) == 0) {
          every(cell + 1, set | std::uint64_t{1} << cell,
                closed | attacked[static_cast<std::size_t>(cell)], pieces + 1);
        }
      };
  every(0, 0, 0, 0);
  return brute;
}

std::vector<Tally> wide(const std::vector<std::uint64_t>& counts) {
  return {counts.begin(), counts.end()};
}

// The boards the brute force runs on: every square up to 5x5 (6x6 for the
// pieces that attack), and every other rectangle up to 4x5.
struct Board {
  int type;
  int rows;
  int columns;
};
std::vector<Board> bruteBoards() {
  std::vector<Board> boards;
  for (int type = 1; type <= kNothing; ++type) {
    for (int rows = 1; rows <= kLargestSide; ++rows) {
      for (int columns = 1; columns <= kLargestSide; ++columns) {
        const int cells = rows * columns;
        const bool shape = rows == columns || cells <= 20;
        if (shape && (type != kNothing || cells <= kMostBruteCells)) {
          boards.push_back({type, rows, columns});
        }
      }
    }
  }
  return boards;
}

std::string named(const Board& board, Symmetry symmetry) {
  return "code " + std::to_string(board.type) + " on " + std::to_string(board.rows) + "x" +
         std::to_string(board.columns) + ", " + symmetryName(symmetry);
}

TEST(Symmetry, TheTableRulesAreTheModelsOnSquares) {
  for (int type = 1; type <= kNothing; ++type) {
    for (int side = 1; side <= 6; ++side) {
      for (int a = 0; a < side * side; ++a) {
        for (int b = 0; b < side * side; ++b) {
          if (a != b) {
            ASSERT_EQ(attacks(type, side, a, b), model::attacks(type, side, a, b));
          }
        }
      }
    }
  }
}

TEST(Symmetry, EachBoardHasItsGroupAndItsMoves) {
  for (int rows = 1; rows <= 6; ++rows) {
    for (int columns = 1; columns <= 6; ++columns) {
      EXPECT_EQ(symmetriesOf(rows, columns), groupOf(rows, columns));
      for (const Symmetry symmetry : groupOf(rows, columns)) {
        const std::vector<int> images = cellImages(symmetry, rows, columns);
        std::vector<int> cells;
        for (const std::vector<int>& orbit : orbitsOf(images)) {
          cells.insert(cells.end(), orbit.begin(), orbit.end());
        }
        std::sort(cells.begin(), cells.end());
        for (int cell = 0; cell < rows * columns; ++cell) {
          const auto [r, c] = moves().at(symmetry)(cell / columns, cell % columns, rows, columns);
          EXPECT_EQ(images[static_cast<std::size_t>(cell)], r * columns + c);
          EXPECT_EQ(cells[static_cast<std::size_t>(cell)], cell) << "every cell in one orbit";
        }
      }
    }
  }
  EXPECT_THROW(cellImages(Symmetry::QuarterTurn, 3, 4), std::invalid_argument);
}

// Both the count that countFixed() chooses and the walk over orbits, every
// piece, every symmetry, every number of pieces; and the classes.
TEST(Symmetry, UnchangedArrangementsAndClassesAreTheBruteForces) {
  for (const Board& board : bruteBoards()) {
    const Brute brute = bruteForce(board.type, board.rows, board.columns);
    const AttackTable table = tableOf(board.type, board.rows, board.columns);
    const int cells = board.rows * board.columns;
    std::vector<std::vector<Tally>> others;
    for (const Symmetry symmetry : groupOf(board.rows, board.columns)) {
      const std::vector<Tally>& expected = brute.fixed.at(symmetry);
      const FixedCounts fixed = countFixed(table, board.type, symmetry, 0, cells, on(1));
      ASSERT_EQ(fixed.outcome, FixedCounts::Outcome::Counted) << named(board, symmetry);
      EXPECT_EQ(fixed.counts, expected) << named(board, symmetry);
      if (board.type != kNothing || cells <= 16) {
        EXPECT_EQ(wide(fixedByWalk(OrbitBoard(table, symmetry), cells, on(1))), expected)
            << named(board, symmetry);
      }
      if (symmetry != Symmetry::Identity) {
        others.push_back(fixed.counts);
      }
    }
    const auto classes = classesByBurnside(brute.fixed.at(Symmetry::Identity), others);
    ASSERT_TRUE(classes.has_value());
    EXPECT_EQ(*classes, brute.classes)
        << "code " << board.type << " on " << board.rows << "x" << board.columns;
  }
}

// Every way of counting against the walk, for every piece (each is exact
// for any table), on boards past the brute force's.
TEST(Symmetry, EveryWayIsTheWalks) {
  struct Case {
    int rows;
    int columns;
    int fewest;
    int most;
  };
  const std::vector<Case> cases = {{6, 6, 0, 36}, {7, 7, 0, 49},  {5, 7, 0, 35},
                                   {6, 4, 0, 24}, {6, 6, 12, 18}, {5, 7, 9, 12}};
  for (int type = 1; type <= 5; ++type) {
    for (const Case& c : cases) {
      const AttackTable table = tableOf(type, c.rows, c.columns);
      for (const Symmetry symmetry : symmetriesOf(c.rows, c.columns)) {
        if (symmetry == Symmetry::Identity) {
          continue;
        }
        const OrbitBoard board(table, symmetry);
        std::vector<Tally> walk = wide(fixedByWalk(board, c.most, on(1)));
        const std::string name = "code " + std::to_string(type) + " on " + std::to_string(c.rows) +
                                 "x" + std::to_string(c.columns) + ", " + symmetryName(symmetry);
        std::vector<Tally> groups = wide(fixedByGroups(board, c.fewest, c.most, on(1)));
        const FixedCounts frontier = fixedByFrontier(board, c.fewest, c.most, on(1));
        const FixedCounts chosen = countFixed(table, type, symmetry, c.fewest, c.most, on(1));
        ASSERT_EQ(frontier.outcome, FixedCounts::Outcome::Counted) << name;
        ASSERT_EQ(chosen.outcome, FixedCounts::Outcome::Counted) << name;
        std::vector<Tally> front = frontier.counts;
        std::vector<Tally> best = chosen.counts;
        for (int k = 0; k < c.fewest; ++k) {  // left out by those that may
          walk[static_cast<std::size_t>(k)] = 0;
          groups[static_cast<std::size_t>(k)] = 0;
          front[static_cast<std::size_t>(k)] = 0;
          best[static_cast<std::size_t>(k)] = 0;
        }
        EXPECT_EQ(groups, walk) << name;
        EXPECT_EQ(front, walk) << name;
        EXPECT_EQ(best, walk) << name;
      }
    }
  }
}

// Past 63 orbits the frontier carries its counts in 128 bits, and past 127
// checks each sum: a few pieces on large boards, against the walk.
TEST(Symmetry, WideCountsAreTheWalks) {
  for (const int type : {1, 2}) {
    for (const int side : {12, 16}) {
      for (const Symmetry symmetry : symmetriesOf(side, side)) {
        if (symmetry == Symmetry::Identity) {
          continue;
        }
        const OrbitBoard board(tableOf(type, side, side), symmetry);
        const FixedCounts frontier = fixedByFrontier(board, 0, 4, on(1));
        ASSERT_EQ(frontier.outcome, FixedCounts::Outcome::Counted);
        EXPECT_EQ(frontier.counts, wide(fixedByWalk(board, 4, on(1))))
            << "code " << type << " on " << side << "x" << side << ", " << symmetryName(symmetry)
            << ", " << board.orbits() << " orbits";
      }
    }
  }
}

// The frontier leaves out counts that the orbits still to come cannot make
// up to the fewest pieces wanted, by a bound on what they take that grows
// looser as the frontier grows: the most pieces come out the same.
TEST(Symmetry, TheFewestWantedCutOnlyWhatCannotCount) {
  const struct {
    int type;
    int side;
    int most;
  } cases[] = {{1, 8, 32}, {2, 8, 16}, {1, 10, 50}, {2, 11, 36}, {1, 9, 41}};
  for (const auto& c : cases) {
    for (const Symmetry symmetry : symmetriesOf(c.side, c.side)) {
      if (symmetry == Symmetry::Identity) {
        continue;  // the count of all, on a frontier of whole rows
      }
      const OrbitBoard board(tableOf(c.type, c.side, c.side), symmetry);
      const FixedCounts every = fixedByFrontier(board, 0, c.most, on(1));
      for (const int fewest : {c.most - 2, c.most}) {
        const FixedCounts some = fixedByFrontier(board, fewest, c.most, on(1));
        for (int k = fewest; k <= c.most; ++k) {
          EXPECT_EQ(some.counts[static_cast<std::size_t>(k)],
                    every.counts[static_cast<std::size_t>(k)])
              << "code " << c.type << " on " << c.side << "x" << c.side << ", "
              << symmetryName(symmetry) << ", " << k << " of " << fewest << " or more";
        }
      }
    }
  }
}

TEST(Symmetry, BishopsAndCastlesByFormulaAreTheWalks) {
  for (int side = 1; side <= 9; ++side) {
    for (const Symmetry symmetry : symmetriesOf(side, side)) {
      if (symmetry == Symmetry::Identity && side > 6) {
        continue;  // too many to walk; the identity is the count of all
      }
      for (const int type : {4, 5}) {
        const OrbitBoard board(tableOf(type, side, side), symmetry);
        std::vector<Tally> walk = wide(fixedByWalk(board, side * side, on(1)));
        std::vector<Tally> formula =
            *(type == 4 ? fixedBishops(side, symmetry) : fixedCastles(side, side, symmetry));
        walk.resize(std::max(walk.size(), formula.size()));
        formula.resize(walk.size());
        EXPECT_EQ(formula, walk) << "code " << type << " on " << side << "x" << side << ", "
                                 << symmetryName(symmetry);
      }
    }
  }
  for (int rows = 1; rows <= 7; ++rows) {
    for (int columns = 1; columns <= 7; ++columns) {
      for (const Symmetry symmetry : symmetriesOf(rows, columns)) {
        const OrbitBoard board(tableOf(5, rows, columns), symmetry);
        std::vector<Tally> walk = wide(fixedByWalk(board, rows * columns, on(1)));
        std::vector<Tally> formula = *fixedCastles(rows, columns, symmetry);
        walk.resize(std::max(walk.size(), formula.size()));
        formula.resize(walk.size());
        EXPECT_EQ(formula, walk) << "castles on " << rows << "x" << columns << ", "
                                 << symmetryName(symmetry);
      }
    }
  }
}

// n queens on n x n: the classes of each side, from the known totals.
TEST(Symmetry, QueensMakeTheirKnownClasses) {
  const std::vector<Tally> totals = {1, 0, 0, 2, 10, 4, 40, 92, 352, 724, 2680, 14200};
  const std::vector<Tally> classes = {1, 0, 0, 1, 2, 1, 6, 12, 46, 92, 341, 1787};
  for (int n = 1; n <= 12; ++n) {
    const AttackTable table = tableOf(3, n, n);
    std::vector<Tally> identity(static_cast<std::size_t>(n) + 1);
    identity[static_cast<std::size_t>(n)] = totals[static_cast<std::size_t>(n - 1)];
    std::vector<std::vector<Tally>> fixed;
    for (const Symmetry symmetry : symmetriesOf(n, n)) {
      if (symmetry != Symmetry::Identity) {
        const FixedCounts counts = countFixed(table, 3, symmetry, n, n, on(2));
        ASSERT_EQ(counts.outcome, FixedCounts::Outcome::Counted);
        fixed.push_back(counts.counts);
      }
    }
    const auto found = classesByBurnside(identity, fixed);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ((*found)[static_cast<std::size_t>(n)], classes[static_cast<std::size_t>(n - 1)])
        << n << " queens";
  }
}

TEST(Symmetry, ThreadsGiveTheSameCounts) {
  const struct {
    int type;
    int side;
    int fewest;
    int most;
  } cases[] = {{3, 10, 0, 10}, {3, 11, 11, 11}, {2, 7, 0, 49}, {1, 6, 0, 36}, {4, 7, 0, 49}};
  for (const auto& c : cases) {
    const AttackTable table = tableOf(c.type, c.side, c.side);
    for (const Symmetry symmetry : symmetriesOf(c.side, c.side)) {
      if (symmetry == Symmetry::Identity) {
        continue;
      }
      const OrbitBoard board(table, symmetry);
      const std::vector<std::uint64_t> walk = fixedByWalk(board, c.most, on(1));
      const std::vector<std::uint64_t> groups = fixedByGroups(board, c.fewest, c.most, on(1));
      const FixedCounts frontier = fixedByFrontier(board, c.fewest, c.most, on(1));
      for (const int jobs : {2, 7}) {
        CountWatch watch;
        Counting how = on(jobs);
        how.watch = &watch;
        EXPECT_EQ(fixedByWalk(board, c.most, how), walk);
        EXPECT_EQ(watch.done, watch.branches);
        EXPECT_EQ(fixedByGroups(board, c.fewest, c.most, on(jobs)), groups);
        EXPECT_EQ(fixedByFrontier(board, c.fewest, c.most, on(jobs)).counts, frontier.counts);
      }
    }
  }
}

// A frontier wide enough that its steps are shared among threads.
TEST(Symmetry, ThreadsShareAWideFrontier) {
  const OrbitBoard board(tableOf(1, 9, 9), Symmetry::HalfTurn);
  const FixedCounts alone = fixedByFrontier(board, 0, 41, on(1));
  ASSERT_EQ(alone.outcome, FixedCounts::Outcome::Counted);
  EXPECT_EQ(alone.counts[41], Tally{1});  // every square of the corners' colour
  for (const int jobs : {2, 7}) {
    CountWatch watch;
    Counting how = on(jobs);
    how.watch = &watch;
    EXPECT_EQ(fixedByFrontier(board, 0, 41, how).counts, alone.counts);
    EXPECT_EQ(watch.done, watch.branches);
  }
}

// Bishops on boards that are not square, counted by their diagonals, give
// what counting their orbits group by group gives, on boards past the
// brute force's, either way round, each colour kept or swapped.
TEST(Symmetry, BishopsOnRectanglesByTheirDiagonals) {
  const std::pair<int, int> boards[] = {{7, 10}, {10, 7}, {8, 11}, {9, 4}, {2, 9}, {12, 5}, {1, 8}};
  for (const auto& [rows, columns] : boards) {
    const AttackTable table = tableOf(4, rows, columns);
    for (const Symmetry symmetry : symmetriesOf(rows, columns)) {
      if (symmetry == Symmetry::Identity) {
        continue;
      }
      const FixedCounts byDiagonals = countFixed(table, 4, symmetry, 0, rows * columns, on(1));
      ASSERT_EQ(byDiagonals.outcome, FixedCounts::Outcome::Counted);
      EXPECT_EQ(byDiagonals.counts,
                wide(fixedByGroups(OrbitBoard(table, symmetry), 0, rows * columns, on(1))))
          << rows << "x" << columns << ", " << symmetryName(symmetry);
    }
  }
}

TEST(Symmetry, RefusesWhatWouldNotFit) {
  // Knights on 8x8 under the half turn, with room for a few states only.
  Counting little = on(1);
  little.memory = 4096;
  const FixedCounts refused =
      fixedByFrontier(OrbitBoard(tableOf(1, 8, 8), Symmetry::HalfTurn), 0, 32, little);
  EXPECT_EQ(refused.outcome, FixedCounts::Outcome::TooMuchMemory);
  EXPECT_GT(refused.bytesNeeded, 4096U);
  EXPECT_TRUE(refused.counts.empty());
  // Any 128 of the 256 cells pass 128 bits; any 64 of the 128 pairs do not.
  const AttackTable nothing(16, 16);
  EXPECT_EQ(countFixed(nothing, kNothing, Symmetry::Identity, 0, 256, on(1)).outcome,
            FixedCounts::Outcome::TooLarge);
  const FixedCounts pairs = countFixed(nothing, kNothing, Symmetry::MirrorColumns, 0, 256, on(1));
  ASSERT_EQ(pairs.outcome, FixedCounts::Outcome::Counted);
  EXPECT_EQ(pairs.counts[2], Tally{128});
  EXPECT_EQ(pairs.counts[1], Tally{0});
}

TEST(Symmetry, BurnsideRefusesAMeanThatIsNotWhole) {
  EXPECT_THROW(classesByBurnside({1, 6}, {{1, 1}, {1, 1}, {1, 1}}), std::logic_error);
  EXPECT_THROW(classesByBurnside({1, 4}, {{1, 0, 4}, {1, 0}, {1, 0}}), std::logic_error);
  EXPECT_EQ(classesByBurnside({1, 6}, {{1, 2}, {1, 0}, {1, 0}}), (std::vector<Tally>{1, 2}));
}

}  // namespace
