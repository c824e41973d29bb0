// The bound that the search cuts its branches with, against the chess rules as
// the model states them: it must never count fewer pieces than fit, where it
// claims to be exact it must be, and kept up to date cell by cell it must say
// what it says when made afresh.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cells.h"
#include "chess_desk.h"
#include "model.h"
#include "piece_bound.h"

namespace {

TEST(Groups, HoldOnlyCellsThatAttackEachOther) {
  for (int type = 0; type <= 6; ++type) {
    const Groups& groups = groupsOf(type);
    for (int a = 0; a < CELLS; ++a) {
      ASSERT_GE(groups[a], 0) << "code " << type << ", cell " << a;
      ASSERT_LT(groups[a], CELLS) << "code " << type << ", cell " << a;
      for (int b = a + 1; b < CELLS; ++b) {
        if (groups[a] == groups[b]) {
          EXPECT_TRUE(model::attacks(type, N, M, a, b))
              << "code " << type << ": cells " << a << " and " << b << " share a group";
        }
      }
    }
  }
}

// The most pieces that fit on `cells` (from `from` on) without attacking each
// other, by trying every choice: the rules alone, with nothing of the bound.
int mostThatFit(int type, const std::vector<int>& cells, std::size_t from = 0,
                std::vector<int> chosen = {}) {
  int most = static_cast<int>(chosen.size());
  for (std::size_t k = from;
       k < cells.size() && chosen.size() + cells.size() - k > static_cast<std::size_t>(most); ++k) {
    bool apart = true;
    for (const int other : chosen) {
      apart = apart && !model::attacks(type, N, M, other, cells[k]);
    }
    if (apart) {
      chosen.push_back(cells[k]);
      most = std::max(most, mostThatFit(type, cells, k + 1, chosen));
      chosen.pop_back();
    }
  }
  return most;
}

// Sets of cells drawn with every density, from a fixed seed.
class SomeCells {
 public:
  Cells next() {
    const int percent = std::uniform_int_distribution<int>(0, 100)(random_);
    Cells cells;
    for (int cell = 0; cell < CELLS; ++cell) {
      if (std::uniform_int_distribution<int>(0, 99)(random_) < percent) {
        cells.add(cell);
      }
    }
    return cells;
  }

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  std::mt19937 random_{20261215};  // NOLINT(cert-*): the same sets on every run
};

std::vector<int> listed(const Cells& cells) {
  std::vector<int> list;
  cells.forEach([&](int cell) { list.push_back(cell); });
  return list;
}

// Trying every choice is quick up to the 5x5 board.
constexpr bool kSmallBoard = CELLS <= 25;

TEST(Bound, NeverCountsFewerThanFitAndIsExactWhereLinesCross) {
  if (!kSmallBoard) {
    GTEST_SKIP() << "every choice is tried on boards up to 5x5 only";
  }
  SomeCells some;
  for (int round = 0; round < 300; ++round) {
    const Cells free = some.next();
    for (int type = 0; type <= 6; ++type) {
      const int most = mostThatFit(type, listed(free));
      const int bound = atMost(type, free);
      EXPECT_GE(bound, most) << "code " << type << ", round " << round;
      // Bishops on each colour, and castles, are pairings of lines alone.
      if (type == Bishop || type == Castle) {
        EXPECT_EQ(bound, most) << "code " << type << ", round " << round;
      }
    }
  }
}

// The search passes cells and places pieces on what it knows; that must give
// what knowing the same free cells afresh gives, once tightened as the
// search tightens it before it builds a board, and never less before.
TEST(Bound, KeptUpToDateItSaysWhatItSaysAfresh) {
  SomeCells some;
  for (int type = 0; type <= 6; ++type) {
    const PieceBound& bound = boundFor(type);
    for (int round = 0; round < 200; ++round) {
      Ahead ahead = bound.ahead(some.next());
      for (int cell = ahead.free.next(0); cell < CELLS; cell = ahead.free.next(cell)) {
        bound.pass(ahead, cell);
        if (some.below(4) == 0) {
          Ahead left;
          bound.place(ahead, cell, left);
          const int fresh = PieceBound::atMost(bound.ahead(left.free));
          ASSERT_GE(PieceBound::atMost(left), fresh) << "code " << type << ", round " << round;
          bound.tighten(left);
          ASSERT_EQ(PieceBound::atMost(left), fresh) << "code " << type << ", round " << round;
        }
      }
    }
  }
}

}  // namespace
