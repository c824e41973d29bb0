// The search on boards too large for the model to list every count: the
// maximal numbers, and the listings whose totals chess problem collections
// give, checked arrangement by arrangement against the rules.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "chess_desk.h"
#include "in_work_folder.h"
#include "known_maxima.h"
#include "model.h"
#include "output_file.h"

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

// The cells of the pieces of each block of an arrangement file, in order.
std::vector<std::vector<int>> blocks(const std::string& file) {
  std::vector<std::vector<int>> found;
  const std::size_t size = static_cast<std::size_t>(N) * (M + 1) + 1;
  for (std::size_t at = 0; at + size <= file.size(); at += size) {
    std::vector<int> cells;
    for (int cell = 0; cell < CELLS; ++cell) {
      if (file[at + static_cast<std::size_t>(cell / M) * (M + 1) + cell % M] == '1') {
        cells.push_back(cell);
      }
    }
    found.push_back(cells);
  }
  return found;
}

// A file of `total` blocks, each `pieces` pieces that do not attack each
// other, in strictly increasing order, written exactly as blocks are written,
// holds every arrangement when `total` is the number there are.
void expectEveryArrangement(const std::string& file, int type, int pieces, long long total) {
  const std::vector<std::vector<int>> found = blocks(file);
  ASSERT_EQ(static_cast<long long>(found.size()), total);
  std::string rewritten;
  for (std::size_t k = 0; k < found.size(); ++k) {
    const std::vector<int>& cells = found[k];
    ASSERT_EQ(static_cast<int>(cells.size()), pieces) << "block " << k;
    for (std::size_t a = 0; a < cells.size(); ++a) {
      for (std::size_t b = a + 1; b < cells.size(); ++b) {
        ASSERT_FALSE(model::attacks(type, N, cells[a], cells[b]))
            << "block " << k << ": cells " << cells[a] << " and " << cells[b];
      }
    }
    if (k > 0) {
      ASSERT_LT(found[k - 1], cells) << "block " << k;
    }
    rewritten += model::block(N, cells);
  }
  EXPECT_EQ(rewritten, file);
}

struct Listing {
  const char* name;  // cppcheck-suppress unusedStructMember ; read by the test-name generator
  int type;
  int pieces;
  long long total;
};

// Totals that chess problem collections give: on every board, 2 side - 2
// bishops stand in 2^side ways; on the chessboard, eight queens, eight
// castles, and the two colours of the board for thirty-two knights; a queen
// per row of the 12x12 board.
const Listing kListings[] = {
    {"MostBishops", Bishop, 2 * N - 2, 1LL << N},
#if NONATTACK_SIDE == 8
    {"EightQueens", Queen, 8, 92},
    {"EightCastles", Castle, 8, 40320},
    {"ThirtyTwoKnights", Knight, 32, 2},
#elif NONATTACK_SIDE == 12
    {"TwelveQueens", Queen, 12, 14200},
#endif
};

class KnownTotal : public InWorkFolder, public testing::WithParamInterface<Listing> {};

TEST_P(KnownTotal, ListsEveryArrangementInOrder) {
  const Listing& listing = GetParam();
  const Count result = ChessDesk().call(AllArrangements, 0, 0, 0, listing.pieces, listing.type);
  EXPECT_EQ(NUM_ARR, listing.total);
  EXPECT_EQ(result, NUM_ARR);
  expectEveryArrangement(output(), listing.type, listing.pieces, listing.total);
}

INSTANTIATE_TEST_SUITE_P(Listings, KnownTotal, testing::ValuesIn(kListings),
                         [](const auto& info) { return std::string(info.param.name); });

#if NONATTACK_SIDE == 8
TEST_F(InWorkFolder, EightQueensAsTheModelListsThem) {
  ChessDesk().call(AllArrangements, 0, 0, 0, 8, Queen);
  EXPECT_EQ(output(), model::arrangements(Queen, N, 8).file);
}
#endif

}  // namespace
