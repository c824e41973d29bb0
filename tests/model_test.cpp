// The model itself, against counts known from the chess literature, so that
// the programs are not checked against a model that shares their faults.
#include "model.h"

#include <gtest/gtest.h>

#include "known_maxima.h"

namespace {

struct Known {
  int type;
  int side;
  int pieces;
  long long count;
};

// clang-format off
const Known kKnown[] = {
    {3, 4, 4, 2}, {3, 5, 5, 10}, {3, 8, 8, 92}, {3, 4, 5, 0}, {3, 4, 2, 44},
    {5, 4, 4, 24}, {5, 4, 3, 96}, {5, 5, 5, 120},
    {1, 4, 8, 6}, {1, 4, 9, 0}, {1, 4, 2, 96},
    {2, 4, 4, 79}, {2, 4, 5, 0},
    {4, 4, 6, 16}, {4, 4, 7, 0}, {4, 4, 5, 112},
    {6, 4, 2, 120}, {6, 4, 16, 1}, {0, 4, 17, 0},
    {1, 2, 4, 1}, {5, 2, 2, 2}, {4, 2, 2, 4}, {2, 2, 2, 0},
    {3, 4, 0, 0}, {3, 4, -1, 0},
};
// clang-format on

TEST(Model, CountsKnownArrangements) {
  for (const Known& known : kKnown) {
    EXPECT_EQ(model::arrangements(known.type, known.side, known.pieces).count, known.count)
        << "code " << known.type << ", side " << known.side << ", " << known.pieces << " pieces";
  }
}

TEST(Model, KnowsTheMaximalNumbers) {
  EXPECT_EQ(model::maximal(1, 4), 8);
  EXPECT_EQ(model::maximal(2, 4), 4);
  EXPECT_EQ(model::maximal(3, 8), 8);
  EXPECT_EQ(model::maximal(4, 4), 6);
  EXPECT_EQ(model::maximal(5, 5), 5);
  EXPECT_EQ(model::maximal(6, 4), 16);
  EXPECT_EQ(model::maximal(1, 2), 4);
}

// The table that checks the larger boards, where the model is too slow.
TEST(Model, AgreesWithTheKnownMaximaOnSmallBoards) {
  for (int side = 1; side <= 5; ++side) {
    for (int type = 0; type <= 6; ++type) {
      EXPECT_EQ(knownMaximum(type, side), model::maximal(type, side))
          << "code " << type << ", side " << side;
    }
  }
}

TEST(Model, WritesBoardsRowByRow) {
  EXPECT_EQ(model::arrangements(3, 4, 4).file,
            "0100\n0001\n1000\n0010\n\n0010\n1000\n0001\n0100\n\n");
  EXPECT_EQ(model::arrangements(5, 2, 2).file, "10\n01\n\n01\n10\n\n");
}

}  // namespace
