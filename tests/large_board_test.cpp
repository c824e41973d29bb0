// The search on boards too large for the model to list every count: the
// maximal numbers that chess problem collections give. (The listings with
// known totals are checked end to end, through --side.)
#include <gtest/gtest.h>

#include <type_traits>

#include "chess_desk.h"
#include "in_work_folder.h"
#include "known_maxima.h"
#include "output_file.h"
#include "search.h"

namespace {

// From 6x6 up the arrangements of a piece can outnumber an int.
static_assert(std::is_same_v<Count, long long>, "a large board counts in 64 bits");

class EveryCode : public InWorkFolder, public testing::WithParamInterface<int> {};

TEST_P(EveryCode, FitsTheKnownMaximalNumber) {
  const int type = GetParam();
  EXPECT_EQ(maximalNumber(ChessDesk(), type), knownMaximum(type, N));
  EXPECT_EQ(output(), "");
}

TEST_P(EveryCode, ListsNothingAboveTheMaximum) {
  const int type = GetParam();
  EXPECT_EQ(ChessDesk().call(AllArrangements, 0, 0, 0, knownMaximum(type, N) + 1, type), 0);
  EXPECT_EQ(NUM_ARR, 0);
  EXPECT_EQ(output(), "");
}

INSTANTIATE_TEST_SUITE_P(LargeBoard, EveryCode, testing::Range(0, 7));

}  // namespace
