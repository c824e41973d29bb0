// The engine that counts queens: every way against a model of the rules,
// which tries the sets of cells in row-major order, on boards of every shape
// up to 6x6 and on squares beyond; the joins, of halves and around a middle
// band, against the walk row by row and against the known numbers of n
// queens, in parts of any number, and in the memory they say they need; the
// same answers on any number of threads.
#include "queens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "disjoint_pairs.h"
#include "queen_bits.h"

namespace {

// Builds under the sanitizers, or without optimisation, check what the
// engine does with memory and threads; they leave out the largest boards.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(NDEBUG)
constexpr int kLargestModel = 7;
constexpr int kLargestJoin = 12;
constexpr int kLargestKnown = 13;
#else
constexpr int kLargestModel = 9;
constexpr int kLargestJoin = 14;
constexpr int kLargestKnown = 16;
#endif

enum class Piece { Queen, Castle, Bishop, Knight, King, Nothing };

// The rules stated directly, for cells numbered row by row on a board of
// `columns` columns.
bool attacks(Piece piece, int columns, int a, int b) {
  const int across = std::abs(a % columns - b % columns);
  const int down = std::abs(a / columns - b / columns);
  const bool line = across == 0 || down == 0;
  const bool diagonal = across == down;
  switch (piece) {
    case Piece::Queen: return line || diagonal;
    case Piece::Castle: return line;
    case Piece::Bishop: return diagonal;
    case Piece::Knight: return across * down == 2;
    case Piece::King: return across <= 1 && down <= 1;
    case Piece::Nothing: return false;
  }
  return false;
}

AttackTable tableOf(Piece piece, int rows, int columns) {
  return {rows, columns, [&](int a, int b) { return attacks(piece, columns, a, b); }};
}

queens::Board boardOf(int rows, int columns) {
  return *queens::Board::read(tableOf(Piece::Queen, rows, columns));
}

// The model: every set of cells in which no piece attacks another, counted
// by its size, the cells tried in row-major order, each taken where it
// attacks none taken before it.
std::vector<std::uint64_t> modelCounts(Piece piece, int rows, int columns) {
  std::vector<std::uint64_t> counts;
  std::vector<int> taken;
  const std::function<void(int)> from = [&](int first) {
    counts.resize(std::max(counts.size(), taken.size() + 1));
    ++counts[taken.size()];
    for (int cell = first; cell < rows * columns; ++cell) {
      bool apart = true;
      for (const int other : taken) {
        apart = apart && !attacks(piece, columns, other, cell);
      }
      if (apart) {
        taken.push_back(cell);
        from(cell + 1);
        taken.pop_back();
      }
    }
  };
  from(0);
  return counts;
}

Counting on(int jobs) {
  Counting how;
  how.jobs = jobs;
  return how;
}

// The boards the model is held against: every shape up to 6x6, and larger
// squares.
std::vector<std::pair<int, int>> modelBoards() {
  std::vector<std::pair<int, int>> boards;
  for (int rows = 1; rows <= 6; ++rows) {
    for (int columns = 1; columns <= 6; ++columns) {
      boards.emplace_back(rows, columns);
    }
  }
  for (int side = 7; side <= kLargestModel; ++side) {
    boards.emplace_back(side, side);
  }
  return boards;
}

std::uint64_t at(const std::vector<std::uint64_t>& counts, int pieces) {
  return pieces < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(pieces)] : 0;
}

TEST(QueensBoard, ReadsQueensOnly) {
  for (const auto& [rows, columns] :
       std::vector<std::pair<int, int>>{{1, 1}, {1, 5}, {4, 1}, {2, 3}, {4, 4}, {3, 7}, {16, 16}}) {
    const std::optional<queens::Board> queen =
        queens::Board::read(tableOf(Piece::Queen, rows, columns));
    ASSERT_TRUE(queen.has_value()) << rows << "x" << columns;
    EXPECT_EQ(queen->rows(), rows);
    EXPECT_EQ(queen->columns(), columns);
  }
  // On a single row a castle is a queen.
  EXPECT_TRUE(queens::Board::read(tableOf(Piece::Castle, 1, 6)).has_value());
  for (const Piece piece :
       {Piece::Castle, Piece::Bishop, Piece::Knight, Piece::King, Piece::Nothing}) {
    EXPECT_FALSE(queens::Board::read(tableOf(piece, 3, 4)).has_value());
  }
  // Along one diagonal but not the other, or one way only.
  EXPECT_FALSE(queens::Board::read(AttackTable(4, 4, [](int a, int b) {
                 return attacks(Piece::Castle, 4, a, b) || a / 4 - a % 4 == b / 4 - b % 4;
               })).has_value());
  EXPECT_FALSE(queens::Board::read(AttackTable(3, 3, [](int a, int b) {
                 return attacks(Piece::Queen, 3, a, b) && a < b;
               })).has_value());
}

// Past the programs' boards the counts know the board by its shape, up to
// as many columns as a row has bits.
TEST(QueensBoard, TakesEveryShapeARowHolds) {
  constexpr int most = queens::Board::kMostSide;
  for (const auto& [rows, columns] :
       std::vector<std::pair<int, int>>{{0, 4}, {4, 0}, {-1, 1}, {most + 1, 1}, {1, most + 1}}) {
    EXPECT_FALSE(queens::Board::ofSize(rows, columns).has_value()) << rows << "x" << columns;
  }
  for (const int columns : {1, 16, 17, most}) {
    const std::optional<queens::Board> board = queens::Board::ofSize(3, columns);
    ASSERT_TRUE(board.has_value()) << columns;
    EXPECT_EQ(board->columns(), columns);
    EXPECT_EQ(queens::cellsIn(board->full()), columns);
  }
}

// The mirror image of a row of any length up to a row's bits: each cell to
// the other end, and twice over back where it was.
TEST(QueensBoard, MirrorsRowsOfEveryLength) {
  for (int length = 1; length <= queens::Board::kMostSide; ++length) {
    const auto full = static_cast<std::uint32_t>((std::uint64_t{1} << length) - 1);
    for (int cell = 0; cell < length; ++cell) {
      EXPECT_EQ(queens::mirrored(std::uint32_t{1} << cell, length),
                std::uint32_t{1} << (length - 1 - cell))
          << length << ", " << cell;
    }
    const std::uint32_t some = 0x9e3779b9U & full;
    EXPECT_EQ(queens::mirrored(queens::mirrored(some, length), length), some) << length;
    EXPECT_EQ(queens::mirrored(full, length), full) << length;
  }
}

TEST(Queens, EachWayIsTheModelsCount) {
  for (const auto& [rows, columns] : modelBoards()) {
    const std::vector<std::uint64_t> model = modelCounts(Piece::Queen, rows, columns);
    const AttackTable table = tableOf(Piece::Queen, rows, columns);
    const queens::Board board = *queens::Board::read(table);
    const int largest = std::min(rows, columns);
    EXPECT_EQ(queens::everyByRows(board, on(1)), model) << rows << "x" << columns;
    const std::vector<Tally> colours = queens::byColours(board, 0, largest, on(1)).value();
    const Counted<std::vector<Tally>> every = queens::every(table, on(1));
    ASSERT_TRUE(every.has_value());
    EXPECT_EQ(every->size(), model.size()) << rows << "x" << columns;
    for (int pieces = 0; pieces <= largest + 1; ++pieces) {
      const std::uint64_t expected = at(model, pieces);
      EXPECT_EQ(queens::byRows(board, pieces, on(1)), expected)
          << rows << "x" << columns << ", " << pieces << " pieces";
      EXPECT_TRUE(queens::count(table, pieces, on(1)) == expected)
          << rows << "x" << columns << ", " << pieces << " pieces";
      if (pieces <= largest) {
        EXPECT_TRUE(colours[static_cast<std::size_t>(pieces)] == expected)
            << rows << "x" << columns << ", " << pieces << " pieces";
      }
      if (pieces < static_cast<int>(every->size())) {
        EXPECT_TRUE((*every)[static_cast<std::size_t>(pieces)] == expected);
      }
    }
  }
}

TEST(Queens, ColoursCountOnlyTheNumbersAsked) {
  for (const auto& [rows, columns] : std::vector<std::pair<int, int>>{{7, 7}, {6, 5}, {5, 8}}) {
    const queens::Board board = boardOf(rows, columns);
    const std::vector<std::uint64_t> model = modelCounts(Piece::Queen, rows, columns);
    const int largest = std::min(rows, columns);
    for (const auto& [fewest, most] :
         std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {2, 4}, {largest, largest}, {4, 2}}) {
      const std::vector<Tally> counts = queens::byColours(board, fewest, most, on(2)).value();
      ASSERT_EQ(static_cast<int>(counts.size()), largest + 1);
      for (int pieces = 0; pieces <= largest; ++pieces) {
        const std::uint64_t expected = pieces >= fewest && pieces <= most ? at(model, pieces) : 0;
        EXPECT_TRUE(counts[static_cast<std::size_t>(pieces)] == expected)
            << rows << "x" << columns << ", " << fewest << " to " << most << ": " << pieces;
      }
    }
  }
}

// By colours in blocks, on boards past 16 rows or columns and on smaller
// ones cut every way: by the board's own cut and by none, a few or every
// line high, each with the colours' roles swapped, against the walk row by
// row. 17 rows keep 32-bit sums, 20 columns take 64.
TEST(Queens, ColourBlocksAreTheWalksCount) {
  struct Shape {
    int rows;
    int columns;
    bool everyCut;
  };
  for (const Shape& shape : std::vector<Shape>{{7, 9, true},
                                               {9, 7, true},
                                               {6, 6, true},
                                               {1, 17, true},
                                               {17, 5, false},
                                               {3, 20, false}}) {
    const queens::Board board = boardOf(shape.rows, shape.columns);
    const std::vector<std::uint64_t> walked = queens::everyByRows(board, on(2));
    const int largest = std::min(shape.rows, shape.columns);
    std::vector<int> highs = {-1};
    if (shape.everyCut) {
      highs.insert(highs.end(), {0, 1, 5, shape.rows + shape.columns});
    }
    for (const int high : highs) {
      for (const bool swapped : {false, true}) {
        const Counted<std::vector<Tally>> counts =
            queens::byColourBlocks(board, 0, largest, on(3), {high, swapped});
        ASSERT_TRUE(counts.has_value());
        for (int pieces = 0; pieces <= largest; ++pieces) {
          EXPECT_TRUE((*counts)[static_cast<std::size_t>(pieces)] == at(walked, pieces))
              << shape.rows << "x" << shape.columns << ", " << high << " high"
              << (swapped ? ", swapped, " : ", ") << pieces << " pieces";
        }
      }
    }
  }
}

// One number of pieces, or a few, past 16 rows and columns: the others are
// left at 0, and the listings that stop at the most asked lose none.
TEST(Queens, ColourBlocksCountOnlyTheNumbersAsked) {
  for (const auto& [rows, columns] : std::vector<std::pair<int, int>>{{17, 5}, {4, 18}}) {
    const queens::Board board = boardOf(rows, columns);
    const std::vector<std::uint64_t> walked = queens::everyByRows(board, on(2));
    const int largest = std::min(rows, columns);
    for (const auto& [fewest, most] :
         std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {1, 3}, {largest, largest}}) {
      const Counted<std::vector<Tally>> counts = queens::byColourBlocks(board, fewest, most, on(2));
      ASSERT_TRUE(counts.has_value());
      for (int pieces = 0; pieces <= largest; ++pieces) {
        const std::uint64_t expected = pieces >= fewest && pieces <= most ? at(walked, pieces) : 0;
        EXPECT_TRUE((*counts)[static_cast<std::size_t>(pieces)] == expected)
            << rows << "x" << columns << ", " << fewest << " to " << most << ": " << pieces;
      }
    }
  }
}

// The blocks in parts of any number sum to the whole, and share it out:
// on a board of the programs' usual size, and past 16 rows and columns.
TEST(Queens, ColourBlocksInPartsSumToTheWhole) {
  for (const auto& [rows, columns] : std::vector<std::pair<int, int>>{{9, 9}, {3, 20}}) {
    const queens::Board board = boardOf(rows, columns);
    const int largest = std::min(rows, columns);
    const std::vector<Tally> whole = queens::byColourBlocks(board, 0, largest, on(2)).value();
    for (const std::uint64_t of : {1, 2, 7, 64}) {
      std::vector<Tally> parts(whole.size());
      int counted = 0;
      for (std::uint64_t index = 0; index < of; ++index) {
        Counting how = on(2);
        how.part.index = index;
        how.part.of = of;
        const std::vector<Tally> part = queens::byColourBlocks(board, 0, largest, how).value();
        ASSERT_EQ(part.size(), whole.size());
        for (std::size_t k = 0; k < parts.size(); ++k) {
          parts[k] += part[k];
        }
        counted += part != std::vector<Tally>(part.size()) ? 1 : 0;
      }
      EXPECT_TRUE(parts == whole) << rows << "x" << columns << " in " << of;
      if (of > 1 && queens::colourBlocks(board) >= of) {
        EXPECT_GT(counted, 1) << rows << "x" << columns << " in " << of;
      }
    }
  }
}

// The blocks say what a thread's arrays need before they take it: refused
// with too little, counted with what they said, and refused with a byte
// less; past 16 columns byColours says the same.
TEST(Queens, ColourBlocksNeedWhatTheySay) {
  for (const auto& [rows, columns] : std::vector<std::pair<int, int>>{{9, 9}, {3, 20}}) {
    const queens::Board board = boardOf(rows, columns);
    const int largest = std::min(rows, columns);
    Counting how = on(2);
    how.memory = 1024;
    const Counted<std::vector<Tally>> refused = queens::byColourBlocks(board, 0, largest, how);
    ASSERT_FALSE(refused.has_value()) << rows << "x" << columns;
    if (columns > queens::kMostListedSide) {
      EXPECT_EQ(queens::byColours(board, 0, largest, how).memoryNeeded, refused.memoryNeeded);
    }
    ASSERT_GT(refused.memoryNeeded, how.memory);
    EXPECT_EQ(refused.memoryAllowed, how.memory);
    how.memory = refused.memoryNeeded;
    const Counted<std::vector<Tally>> counted = queens::byColourBlocks(board, 0, largest, how);
    ASSERT_TRUE(counted.has_value()) << rows << "x" << columns;
    const std::vector<std::uint64_t> walked = queens::everyByRows(board, on(2));
    EXPECT_TRUE(*counted == std::vector<Tally>(walked.begin(), walked.end()));
    how.memory -= 1;
    EXPECT_FALSE(queens::byColourBlocks(board, 0, largest, how).has_value());
  }
}

// Where a count of the board could pass 64 bits, the sums could too: the
// blocks refuse it rather than count it wrong.
TEST(Queens, ColourBlocksRefuseSumsPast64Bits) {
  const Counted<std::vector<Tally>> refused =
      queens::byColourBlocks(*queens::Board::ofSize(32, 32), 0, 32, on(1));
  EXPECT_FALSE(refused.has_value());
  EXPECT_EQ(refused.memoryNeeded, kMemoryUntold);
}

TEST(Queens, JoinedIsTheCountRowByRow) {
  for (int side = 1; side <= kLargestJoin; ++side) {
    const queens::Board board = boardOf(side, side);
    EXPECT_TRUE(queens::joined(board, on(1)) == queens::byRows(board, side, on(1))) << side;
  }
}

// Both cuttings, halves and a band of middle rows, on boards of either
// parity, whose middles each have their own symmetries.
const queens::Cutting kCuttings[] = {queens::Cutting::kHalves, queens::Cutting::kBand};

TEST(Queens, EachCuttingIsTheCountRowByRow) {
  for (const queens::Cutting cutting : kCuttings) {
    for (int side = 1; side <= kLargestJoin; ++side) {
      const queens::Board board = boardOf(side, side);
      EXPECT_TRUE(queens::joined(board, on(2), cutting) == queens::byRows(board, side, on(1)))
          << side << ", cutting " << static_cast<int>(cutting);
    }
  }
}

// The units cut into parts of any number sum to the whole count, however
// the parts fall on the units: fewer parts than units, more, and one.
TEST(Queens, PartsSumToTheWhole) {
  for (const queens::Cutting cutting : kCuttings) {
    for (const int side : {7, 10, 11, kLargestJoin - 2, kLargestJoin - 1}) {
      const queens::Board board = boardOf(side, side);
      const Tally whole = queens::byRows(board, side, on(1));
      for (const std::uint64_t of : {1, 2, 7, 64}) {
        Tally sum = 0;
        int counted = 0;
        for (std::uint64_t index = 0; index < of; ++index) {
          Counting how = on(2);
          how.part.index = index;
          how.part.of = of;
          const Counted<Tally> part = queens::joined(board, how, cutting);
          ASSERT_TRUE(part.has_value());
          sum += *part;
          counted += *part != 0 ? 1 : 0;
        }
        EXPECT_TRUE(sum == whole) << side << " in " << of << ", cutting "
                                  << static_cast<int>(cutting);
        // The parts share the count out rather than one part taking it all.
        if (of > 1 && queens::joinedUnits(board, cutting) >= of) {
          EXPECT_GT(counted, 1) << side << " in " << of;
        }
      }
    }
  }
}

// Past 16 rows the units are fine enough to share among many machines.
TEST(Queens, UnitsPastSixteenNumberThousands) {
  for (const int side : {17, 18, 20, 28}) {
    EXPECT_GE(queens::joinedUnits(*queens::Board::ofSize(side, side)), 1000U) << side;
  }
}

// A run of the band's units may take whole middles and some units of the
// middles at its ends, which it lists unit by unit, or a single unit, or
// none: the parts sum to the whole on either band however they fall.
TEST(Queens, BandPartsTakeWholeMiddlesAndUnitsOfOthers) {
  for (const int side : {7, 8, 11}) {
    const queens::Board board = boardOf(side, side);
    const Tally whole = queens::byRows(board, side, on(1));
    const std::uint64_t units = queens::joinedUnits(board, queens::Cutting::kBand);
    for (const std::uint64_t of : {std::uint64_t{3}, std::uint64_t{5}, units - 1, units + 3}) {
      Tally sum = 0;
      for (std::uint64_t index = 0; index < of; ++index) {
        Counting how = on(2);
        how.part = {index, of};
        const Counted<Tally> part = queens::joined(board, how, queens::Cutting::kBand);
        ASSERT_TRUE(part.has_value()) << side << ", part " << index << " of " << of;
        sum += *part;
      }
      EXPECT_TRUE(sum == whole) << side << " in " << of;
    }
  }
}

// A count says what it needs before it takes it: refused with too little,
// it counts with what it said it needs, and not with any less. So does a
// part, whose middles the band lists unit by unit.
TEST(Queens, JoinedNeedsWhatItSays) {
  const queens::Board board = boardOf(kLargestJoin - 1, kLargestJoin - 1);
  for (const queens::Cutting cutting : kCuttings) {
    for (const Part part : {Part{}, Part{1, 5}}) {
      Counting how = on(2);
      how.part = part;
      const Tally expected = part.of == 1 ? Tally{queens::byRows(board, kLargestJoin - 1, on(1))}
                                          : *queens::joined(board, how, cutting);
      how.memory = 1024;
      const Counted<Tally> refused = queens::joined(board, how, cutting);
      ASSERT_FALSE(refused.has_value());
      ASSERT_GT(refused.memoryNeeded, how.memory);
      EXPECT_EQ(refused.memoryAllowed, how.memory);
      // Told the need of its parts' keys once they are counted, which is
      // more than their first bound.
      how.memory = refused.memoryNeeded;
      Counted<Tally> counted = queens::joined(board, how, cutting);
      while (!counted.has_value() && counted.memoryNeeded != kMemoryUntold &&
             counted.memoryNeeded > how.memory) {
        how.memory = counted.memoryNeeded;
        counted = queens::joined(board, how, cutting);
      }
      const int named = static_cast<int>(cutting);
      ASSERT_TRUE(counted.has_value()) << named << ", part " << part.index;
      EXPECT_TRUE(*counted == expected) << named << ", part " << part.index;
      how.memory -= 1;
      EXPECT_FALSE(queens::joined(board, how, cutting).has_value())
          << named << ", part " << part.index;
    }
  }
}

TEST(Queens, JoinedGivesTheKnownNumbers) {
  const std::uint64_t known[] = {1,   0,   0,    2,     10,    4,      40,      92,
                                 352, 724, 2680, 14200, 73712, 365596, 2279184, 14772512};
  for (int side = 1; side <= kLargestKnown; ++side) {
    const std::uint64_t expected = known[side - 1];
    EXPECT_TRUE(queens::count(tableOf(Piece::Queen, side, side), side, on(2)) == expected) << side;
  }
}

// Past 16 rows the halves' crossing diagonals take more than 32 bits; the
// join is held against the published number of 17 queens, and at 18 in the
// bench against another counter's.
TEST(Queens, JoinedCountsPastSixteen) {
  if (kLargestKnown < 16) {
    GTEST_SKIP() << "17 queens take a few seconds in an optimised build";
  }
  EXPECT_TRUE(queens::count(*queens::Board::ofSize(17, 17), 17, on(2)) == 95815104);
}

// Where the boards grow, the fastest way for many queens is another than
// the walk: it gives what the walk gives.
TEST(Queens, FastestWayIsTheWalksCount) {
  const int side = kLargestModel + 3;
  const AttackTable table = tableOf(Piece::Queen, side, side);
  const queens::Board board = *queens::Board::read(table);
  for (int pieces = 0; pieces <= side; ++pieces) {
    EXPECT_TRUE(queens::count(table, pieces, on(2)) == queens::byRows(board, pieces, on(2)))
        << pieces << " pieces";
  }
  const AttackTable smaller = tableOf(Piece::Queen, side - 1, side - 1);
  const std::vector<std::uint64_t> walked =
      queens::everyByRows(*queens::Board::read(smaller), on(2));
  EXPECT_TRUE(queens::every(smaller, on(2)) == std::vector<Tally>(walked.begin(), walked.end()));
}

// The progress a watch shows ends at the whole of the work, or of a part's,
// which takes whole middles and units of others.
TEST(Queens, WatchEndsAtTheWholeCount) {
  const queens::Board board = boardOf(9, 9);
  const std::vector<std::function<Tally(const Counting&)>> ways = {
      [&](const Counting& how) { return Tally{queens::byRows(board, 7, how)}; },
      [&](const Counting& how) { return *queens::joined(board, how); },
      [&](Counting how) {
        how.part = {1, 3};
        return *queens::joined(board, how);
      },
      [&](const Counting& how) { return queens::byColours(board, 7, 7, how).value()[7]; },
      [&](const Counting& how) { return queens::byColourBlocks(board, 7, 7, how).value()[7]; }};
  for (const auto& way : ways) {
    CountWatch watch;
    Counting how = on(2);
    how.watch = &watch;
    way(how);
    EXPECT_GT(watch.branches.load(), 0);
    EXPECT_EQ(watch.done.load(), watch.branches.load());
  }
}

TEST(Queens, AreTheSameOnAnyNumberOfThreads) {
  const int side = kLargestModel + 2;
  const queens::Board board = boardOf(side, side);
  const queens::Board wide = boardOf(side - 3, side + 1);
  const std::uint64_t rows = queens::byRows(board, side - 2, on(1));
  const std::vector<std::uint64_t> everyRow = queens::everyByRows(wide, on(1));
  const Tally joined = *queens::joined(board, on(1));
  const std::vector<Tally> colours = queens::byColours(board, 0, side, on(1)).value();
  const std::vector<Tally> wideColours = queens::byColours(wide, 0, side, on(1)).value();
  const std::vector<Tally> blocks = queens::byColourBlocks(wide, 0, side, on(1)).value();
  for (const int jobs : {2, 7}) {
    EXPECT_EQ(queens::byRows(board, side - 2, on(jobs)), rows) << jobs << " threads";
    EXPECT_EQ(queens::everyByRows(wide, on(jobs)), everyRow) << jobs << " threads";
    EXPECT_TRUE(queens::joined(board, on(jobs)) == joined) << jobs << " threads";
    EXPECT_TRUE(queens::byColours(board, 0, side, on(jobs)) == colours) << jobs << " threads";
    EXPECT_TRUE(queens::byColours(wide, 0, side, on(jobs)) == wideColours) << jobs << " threads";
    EXPECT_TRUE(queens::byColourBlocks(wide, 0, side, on(jobs)) == blocks) << jobs << " threads";
  }
}

// The join's count of pairs of keys that share no bit, tried pair by pair
// and by its tables, on keys of up to 32 bits and wider, against every pair
// tried here.
TEST(DisjointPairs, AreEveryPairThatSharesNoBit) {
  std::mt19937_64 random(17);  // NOLINT(cert-*): the same keys on every run
  for (const int bits : {12, 32, 34, 62}) {
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    // Lists short enough to be tried pair by pair, and long enough for the
    // tables.
    for (const auto& [many, few] :
         std::vector<std::pair<std::size_t, std::size_t>>{{60, 50}, {3000, 700}}) {
      engine::LongList<engine::Unset<engine::Key>> keys(many + few);
      for (auto& key : keys) {
        // Each bit set with a chance of one in four, so that many pairs
        // are apart, and in the high bits as well as the low ones.
        const std::uint64_t draw = random();
        key.value = draw & random() & mask;
      }
      const engine::Keys p{&keys, 0, many};
      const engine::Keys q{&keys, many, few};
      std::uint64_t expected = 0;
      for (const engine::Key a : p) {
        expected += static_cast<std::uint64_t>(
            std::count_if(q.begin(), q.end(), [a](engine::Key b) { return (a & b) == 0; }));
      }
      engine::DisjointPairs pairs;
      EXPECT_EQ(pairs.count(p, q, bits), expected) << bits << " bits, " << many << " by " << few;
      EXPECT_EQ(pairs.count(q, p, bits), expected) << bits << " bits, " << few << " by " << many;
    }
  }
}

TEST(Queens, CountQueensOnly) {
  for (const Piece piece : {Piece::Castle, Piece::Bishop, Piece::Knight, Piece::King}) {
    const AttackTable table = tableOf(piece, 5, 5);
    EXPECT_FALSE(queens::count(table, 3, on(1)).has_value());
    EXPECT_FALSE(queens::every(table, on(1)).has_value());
  }
  const AttackTable table = tableOf(Piece::Queen, 5, 5);
  EXPECT_TRUE(queens::count(table, 0, on(1)) == 1) << "the empty board";
  EXPECT_TRUE(queens::count(table, -1, on(1)) == 0);
  EXPECT_TRUE(queens::count(table, 6, on(1)) == 0);
}

}  // namespace
