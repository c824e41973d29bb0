// The formulas on every board up to the largest, where their counts pass
// 128 bits: castles against the model's count row by row, two castles and
// two bishops against every pair of cells, each table ending at the most
// that fit; bishops on rectangles, counted along their lines, against the
// count by sets of diagonals and the model's count of every set.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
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
  for (const auto& [rows, columns] :
       {std::pair{8, 8}, {16, 16}, {25, 25}, {32, 32}, {13, 32}, {17, 25}, {32, 31}}) {
    for (const auto& [exact, tally] : {std::pair{engine::castlesByFormula<Exact>(rows, columns),
                                                 engine::castlesByFormula<Tally>(rows, columns)},
                                       std::pair{engine::bishopsByColour<Exact>(rows, columns),
                                                 engine::bishopsByColour<Tally>(rows, columns)}}) {
      ASSERT_TRUE(exact.has_value());
      if (tally) {
        ASSERT_EQ(tally->size(), exact->size());
        for (std::size_t k = 0; k < tally->size(); ++k) {
          EXPECT_EQ((*exact)[k].text(), tallyText((*tally)[k]))
              << rows << "x" << columns << ", " << k;
        }
      }
    }
  }
  EXPECT_FALSE(engine::castlesByFormula<Tally>(32, 32).has_value()) << "27 castles pass 2^128";
  EXPECT_FALSE(engine::bishopsByColour<Tally>(32, 31).has_value()) << "so do bishops on 32x31";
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
      const std::optional<std::vector<Exact>> bishops =
          engine::bishopsByColour<Exact>(rows, columns);
      ASSERT_TRUE(bishops.has_value());
      EXPECT_EQ(second(bishops), model::pairsApart(Bishop, rows, columns));
      EXPECT_EQ(static_cast<int>(bishops->size()) - 1, engine::mostThatFit(Bishop, rows, columns));
    }
  }
}

// Bishops of each colour of a board that is not square, along the lines,
// against the count by sets of the colour's diagonals: on every rectangle
// of up to 36 rows and columns together, either way round, and on the
// widest that it counts (41), whose sets take it a second or so each.
TEST(Formulas, BishopsOnRectanglesAreTheCountBySets) {
  std::vector<std::pair<int, int>> boards = {{17, 24}, {24, 17}, {20, 21}, {10, 31}};
  for (int rows = 1; rows <= kLargestSide; ++rows) {
    for (int columns = 1; rows + columns <= 36; ++columns) {
      if (rows != columns) {
        boards.emplace_back(rows, columns);
      }
    }
  }
  for (const auto& [rows, columns] : boards) {
    ASSERT_TRUE(engine::diagonalSetsServe(rows, columns));
    for (int colour = 0; colour < 2; ++colour) {
      EXPECT_EQ(engine::bishopsOnColour<Tally>(rows, columns, colour),
                engine::bishopsOnColourBySets(rows, columns, colour))
          << rows << "x" << columns << ", colour " << colour;
    }
  }
  EXPECT_FALSE(engine::diagonalSetsServe(17, 25));
  EXPECT_FALSE(engine::bishopsOnColourBySets(17, 25, 0).has_value());
}

// And against the model's count of every set of cells, on every rectangle
// of up to 24 cells, where the lines of neither colour nest.
TEST(Formulas, BishopsOnRectanglesAreTheModels) {
  for (int rows = 1; rows <= 6; ++rows) {
    for (int columns = 1; rows * columns <= 24; ++columns) {
      if (rows == columns) {
        continue;
      }
      const std::vector<long long> model = model::countsOn(Bishop, rows, columns);
      std::vector<std::string> expected(model.size());
      std::transform(model.begin(), model.end(), expected.begin(),
                     [](long long count) { return std::to_string(count); });
      EXPECT_EQ(texts(*engine::bishopsByColour<Exact>(rows, columns)), expected)
          << rows << "x" << columns;
    }
  }
}

}  // namespace
