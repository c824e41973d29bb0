// Counting without a file, on this build's board: every way of counting
// against the model where it can list every count, against the listing
// where it cannot, and against itself on any number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "chess_desk.h"
#include "core_counts.h"
#include "model.h"

namespace {

// A build under the sanitizers checks what the core does with memory; it
// leaves out the largest walks, which take it minutes.
#ifdef __SANITIZE_ADDRESS__
constexpr int kLargestWalk = 6;
#else
constexpr int kLargestWalk = 8;
#endif

// A piece that attacks nothing makes every set of cells count; past the 4x4
// board that is too many to walk, so only small numbers of it are tried.
bool countIsQuick(int type, int pieces) {
  return (type >= Knight && type <= Castle) || CELLS <= 16 || pieces <= 3;
}

// Numbers of pieces whose arrangements are quick to walk one by one on this
// board: every number up to 5x5, and beyond it a few pieces.
std::vector<int> quickNumbers() {
  std::vector<int> numbers;
  for (int pieces = 1; pieces <= CELLS + 1; ++pieces) {
    if (CELLS <= 25 || pieces <= 3) {
      numbers.push_back(pieces);
    }
  }
  return numbers;
}

Counting on(int jobs) {
  Counting how;
  how.jobs = jobs;
  return how;
}

TEST(Count, CellByCellIsTheModelsCount) {
  if (CELLS > 25) {
    GTEST_SKIP() << "the model lists every count on boards up to 5x5";
  }
  for (int type = 0; type <= 6; ++type) {
    for (int pieces = -1; pieces <= CELLS + 1; ++pieces) {
      if (countIsQuick(type, pieces)) {
        EXPECT_EQ(countByCells(type, pieces, on(1)),
                  model::arrangementsOn(type, N, M, pieces).count)
            << "code " << type << ", " << pieces << " pieces";
      }
    }
  }
}

// Kings, bishops and knights stand in more ways than a test can walk past
// the 5x5 board; queens and castles past the chessboard.
bool everyIsQuick(int type) {
  return CELLS <= 25 || ((type == Queen || type == Castle) && CELLS <= 64);
}

TEST(Count, EveryNumberAtOnceIsEachNumberOnItsOwn) {
  for (int type = 1; type <= 5; ++type) {
    if (!everyIsQuick(type)) {
      continue;
    }
    const std::vector<std::uint64_t> every = everyByCells(type, on(2));
    ASSERT_GE(every.size(), 2U);
    EXPECT_EQ(every[0], 1U) << "the empty board";
    EXPECT_EQ(static_cast<int>(every.size()) - 1, maximalNumber(ChessDesk(), type))
        << "code " << type;
    for (int pieces = 1; pieces < static_cast<int>(every.size()) && pieces <= 4; ++pieces) {
      EXPECT_EQ(every[pieces], countByCells(type, pieces, on(1)))
          << "code " << type << ", " << pieces << " pieces";
    }
  }
}

// The threads share the branches out, and the count never depends on how.
TEST(Count, IsTheSameOnAnyNumberOfThreads) {
  for (int type = 1; type <= 5; ++type) {
    const int pieces = CELLS <= 25 ? N : 3;
    const std::uint64_t alone = countByCells(type, pieces, on(1));
    for (const int jobs : {2, 7}) {
      EXPECT_EQ(countByCells(type, pieces, on(jobs)), alone)
          << "code " << type << " on " << jobs << " threads";
    }
  }
}

// Bishops by colour and castles by formula give what counting them one by
// one gives, for every number of pieces, on boards up to the chessboard's
// number of squares.
TEST(Count, FormulasAreWhatCountingOneByOneGives) {
  if (CELLS > kLargestWalk * kLargestWalk) {
    GTEST_SKIP() << "counted one by one on boards up to " << kLargestWalk << "x" << kLargestWalk;
  }
  const std::pair<int, std::optional<std::vector<Tally>>> formulas[] = {
      {Bishop, bishopsByColour()}, {Castle, castlesByFormula()}};
  for (const auto& [type, counts] : formulas) {
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(static_cast<int>(counts->size()) - 1, maximalNumber(ChessDesk(), type));
    EXPECT_TRUE(counts->front() == 1) << "the empty board";
    for (int pieces = 1; pieces <= CELLS; ++pieces) {
      const Tally expected = countByCells(type, pieces, on(2));
      const Tally found = pieces < static_cast<int>(counts->size()) ? (*counts)[pieces] : 0;
      EXPECT_TRUE(found == expected)
          << "code " << type << ", " << pieces << " pieces: " << tallyText(found) << " for "
          << tallyText(expected);
    }
  }
}

// The formulas for the most pieces that fit, which answer past the cores'
// boards, give what the search finds on this one.
TEST(Count, MostThatFitIsWhatTheSearchFinds) {
  for (int type = Knight; type <= Castle; ++type) {
    EXPECT_EQ(mostThatFit(type), maximalNumber(ChessDesk(), type)) << "code " << type;
  }
}

// Kings and knights row by row give what counting them one by one gives,
// for every number of pieces, where those can be walked in a test.
TEST(Count, RowByRowIsWhatCountingOneByOneGives) {
  for (const int type : {King, Knight}) {
    if (CELLS > (type == King ? 49 : 36)) {
      continue;
    }
    const Counted<std::vector<Tally>> rows = countEvery(type, on(3));
    const std::vector<std::uint64_t> cells = everyByCells(type, on(1));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), cells.size()) << "code " << type;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      EXPECT_TRUE((*rows)[k] == cells[k]) << "code " << type << ", " << k << " pieces";
    }
  }
}

// On the largest board, counting kings row by row shares each row's work
// among threads, and the counts never depend on how.
TEST(Count, EveryNumberIsTheSameOnAnyNumberOfThreads) {
  if (N < 16) {
    GTEST_SKIP() << "threads share the rows' work on the largest board only";
  }
  const Counted<std::vector<Tally>> alone = countEvery(King, on(1));
  const Counted<std::vector<Tally>> shared = countEvery(King, on(7));
  ASSERT_TRUE(alone.has_value() && shared.has_value());
  EXPECT_TRUE(*alone == *shared);
}

// Past 64 cells, 64 bits might not hold a count of every number of pieces,
// so the walk adds in 128 bits and checks every sum; it still gives what
// counting row by row gives.
TEST(Count, CellByCellPastSixtyFourBitsIsExact) {
  if (CELLS <= 64 || CELLS > 100) {
    GTEST_SKIP() << "64 bits hold every count up to 64 cells; past 100, walking takes too long";
  }
  const std::optional<std::vector<Tally>> walked = engine::everyByCells(attackTable(Queen), on(2));
  const std::vector<std::uint64_t> rows = everyQueenByRows(on(2));
  ASSERT_TRUE(walked.has_value());
  EXPECT_TRUE(*walked == std::vector<Tally>(rows.begin(), rows.end()));
}

// The fastest way for each piece gives what cell by cell gives.
TEST(Count, EveryWayAgrees) {
  for (int type = 1; type <= 5; ++type) {
    for (const int pieces : quickNumbers()) {
      const Counted<Tally> fastest = countArrangements(type, pieces, on(7));
      ASSERT_TRUE(fastest.has_value());
      EXPECT_TRUE(*fastest == countByCells(type, pieces, on(1)))
          << "code " << type << ", " << pieces << " pieces";
    }
  }
}

}  // namespace
