// The search on this build's board, against the independent model: counts,
// results and the whole arrangement file, for every piece code and count.
#include "search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess_desk.h"
#include "in_work_folder.h"
#include "model.h"
#include "output_file.h"

namespace {

constexpr int kCells = N * M;

// A piece that attacks nothing makes the search walk every set of cells; past
// the 4x4 board that is too slow to be worth it, so only small counts of it
// are tried there.
bool searchIsQuick(int type, int pieces) {
  return (type >= Knight && type <= Castle) || kCells <= 16 || pieces <= 3;
}

struct Case {
  int type;
  int pieces;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  for (int type = 0; type <= 6; ++type) {
    for (int pieces = -1; pieces <= kCells + 1; ++pieces) {
      if (searchIsQuick(type, pieces)) {
        all.push_back({type, pieces});
      }
    }
  }
  return all;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << "code " << c.type << ", " << c.pieces << " pieces";
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  const int pieces = info.param.pieces;
  return "code" + std::to_string(info.param.type) + "_" + (pieces < 0 ? "minus" : "") +
         std::to_string(pieces < 0 ? -pieces : pieces);
}

class Search : public InWorkFolder, public testing::WithParamInterface<Case> {};

TEST_P(Search, ListsEveryArrangementInOrder) {
  const auto [type, pieces] = GetParam();
  const model::Arrangements expected = model::arrangementsOn(type, N, M, pieces);
  const ChessDesk desk;

  const int result = desk.call(AllArrangements, 0, 0, 0, pieces, type);

  EXPECT_EQ(NUM_ARR, expected.count);
  EXPECT_EQ(result, NUM_ARR);
  EXPECT_EQ(output(), expected.file);
  EXPECT_EQ(outputError(), 0);
}

TEST_P(Search, MaximalModeOnlyTellsWhetherOneExists) {
  const auto [type, pieces] = GetParam();
  const bool exists = model::arrangementsOn(type, N, M, pieces, 0).count > 0;
  const ChessDesk desk;

  EXPECT_EQ(desk.call(MaximalNumber, 0, 0, 0, pieces, type), exists ? 1 : 0);
  EXPECT_EQ(NUM_ARR, 0);
  EXPECT_EQ(output(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryCodeAndCount, Search, testing::ValuesIn(cases()), caseName);

class Maximal : public InWorkFolder, public testing::WithParamInterface<int> {};

TEST_P(Maximal, IsTheLargestNumberThatFits) {
  const int type = GetParam();
  EXPECT_EQ(maximalNumber(ChessDesk(), type), model::maximal(type, N, M));
  EXPECT_EQ(output(), "");
}

std::vector<int> quickCodes() {
  std::vector<int> codes;
  for (int type = 0; type <= 6; ++type) {
    if (searchIsQuick(type, kCells + 1)) {
      codes.push_back(type);
    }
  }
  return codes;
}

INSTANTIATE_TEST_SUITE_P(EveryCode, Maximal, testing::ValuesIn(quickCodes()));

TEST_F(InWorkFolder, CountIsARunningTotalOverSearches) {
  const ChessDesk desk;
  const int first = desk.call(AllArrangements, 0, 0, 0, 1, Queen);
  const int second = desk.call(AllArrangements, 0, 0, 0, 1, Knight);
  EXPECT_EQ(first, kCells);
  EXPECT_EQ(second, 2 * kCells);
  EXPECT_EQ(NUM_ARR, 2 * kCells);
  EXPECT_EQ(output(), model::arrangementsOn(Queen, N, M, 1).file +
                          model::arrangementsOn(Knight, N, M, 1).file);
}

// The search hands each arrangement to its sink, in the listing's order,
// and ends where the sink wants no more; the arrangement file is the sink
// of call alone.
struct Keeping {
  std::string boards;
  int wanted;
  bool take(const ChessDesk& desk) {
    for (int cell = 0; cell < kCells; ++cell) {
      boards += desk.mas[cell / M][cell % M] == Piece ? '1' : '0';
      boards += cell % M == M - 1 ? "\n" : "";
    }
    boards += '\n';
    return --wanted > 0;
  }
};

TEST_F(InWorkFolder, SearchHandsEachArrangementToItsSinkUntilItHasEnough) {
  for (int type = 1; type <= 5; ++type) {
    const int pieces = std::min(N, M);
    const model::Arrangements all = model::arrangementsOn(type, N, M, pieces);
    for (const int wanted : {1, 2, static_cast<int>(all.count) + 1}) {
      NUM_ARR = 0;
      Keeping sink{"", wanted};
      const Count found =
          ::Search<Keeping>(AllArrangements, pieces, type, sink).from(ChessDesk(), 0, 0, 0);
      const auto kept = std::min<long long>(wanted, all.count);
      EXPECT_EQ(found, kept) << "code " << type;
      EXPECT_EQ(sink.boards, model::arrangementsOn(type, N, M, pieces, kept).file)
          << "code " << type << ", " << wanted << " wanted";
    }
  }
  EXPECT_EQ(output(), "");
}

TEST_F(InWorkFolder, AnyOtherModeFindsNothing) {
  const ChessDesk desk;
  for (const int mode : {0, 3, -1}) {
    EXPECT_EQ(desk.call(mode, 0, 0, 0, 1, Queen), 0) << "mode " << mode;
  }
  EXPECT_EQ(NUM_ARR, 0);
  EXPECT_EQ(output(), "");
}

}  // namespace
