// The formulas on every board up to the largest, where their counts pass
// 128 bits: castles against the model's count row by row, two castles and
// two bishops against every pair of cells, each table ending at the most
// that fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board_range.h"
#include "exact.h"
#include "model.h"
#include "pieces.h"
#include "simple_counts.h"

namespace {

std::vector<std::string> texts(const std::vector<Exact>& counts) {
  std::vector<std::string> written(counts.size());
  std::transform(counts.begin(), counts.end(), written.begin(),
                 [](const Exact& count) { return count.text(); });
  return written;
}

TEST(Formulas, CastlesAreTheModelsCountRowByRow) {
  for (int rows = kSmallestSide; rows <= kLargestSide; ++rows) {
    for (int columns = kSmallestSide; columns <= kLargestSide; ++columns) {
      const std::optional<std::vector<Exact>> counts =
          engine::castlesByFormula<Exact>(rows, columns);
      ASSERT_TRUE(counts.has_value());
      EXPECT_EQ(texts(*counts), model::castleCounts(rows, columns)) << rows << "x" << columns;
      EXPECT_EQ(static_cast<int>(counts->size()) - 1, engine::mostThatFit(Castle, rows, columns));
    }
  }
}

// Where a Tally holds them, the counts in one and in the other agree.
TEST(Formulas, AreTheSameInATallyWhereItHoldsThem) {
  for (const int side : {8, 16, 25, 32}) {
    for (const auto& [exact, tally] : {std::pair{engine::castlesByFormula<Exact>(side, side),
                                                 engine::castlesByFormula<Tally>(side, side)},
                                       std::pair{engine::bishopsByColour<Exact>(side, side),
                                                 engine::bishopsByColour<Tally>(side, side)}}) {
      ASSERT_TRUE(exact.has_value());
      if (tally) {
        ASSERT_EQ(tally->size(), exact->size());
        for (std::size_t k = 0; k < tally->size(); ++k) {
          EXPECT_EQ((*exact)[k].text(), tallyText((*tally)[k])) << side << ", " << k;
        }
      }
    }
  }
  EXPECT_FALSE(engine::castlesByFormula<Tally>(32, 32).has_value()) << "27 castles pass 2^128";
}

// Two pieces, on every board the formulas count: the model tries every
// pair of cells. The boards past the cores run from a side of 17 up.
TEST(Formulas, TwoPiecesStandOnEveryPairApart) {
  for (int rows = kSmallestSide; rows <= kLargestSide; ++rows) {
    for (int columns = rows; columns <= kLargestSide; columns += rows > 4 ? 3 : 1) {
      SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns));
      const auto second = [](const std::optional<std::vector<Exact>>& counts) {
        return counts->size() > 2 ? (*counts)[2].text() : "0";
      };
      EXPECT_EQ(second(engine::castlesByFormula<Exact>(rows, columns)),
                model::pairsApart(Castle, rows, columns));
      // Rectangles a colour of which has many diagonals take a second each.
      if (rows == columns || rows + columns <= 36) {
        ASSERT_TRUE(engine::bishopsByColourServes(rows, columns));
        const std::optional<std::vector<Exact>> bishops =
            engine::bishopsByColour<Exact>(rows, columns);
        EXPECT_EQ(second(bishops), model::pairsApart(Bishop, rows, columns));
        EXPECT_EQ(static_cast<int>(bishops->size()) - 1,
                  engine::mostThatFit(Bishop, rows, columns));
      }
    }
  }
  EXPECT_TRUE(engine::bishopsByColourServes(17, 24));
  EXPECT_FALSE(engine::bishopsByColourServes(17, 25));
  EXPECT_TRUE(engine::bishopsByColourServes(32, 32));
}

}  // namespace
