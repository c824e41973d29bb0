// The formulas on every board up to the largest, where their counts pass
// 128 bits: castles against the model's count row by row, two castles and
// two bishops against every pair of cells, each table ending at the most
// that fit; bishops on rectangles, counted along their lines, against the
// count by sets of diagonals and the model's count of every set; and the
// classes under the board's turns and mirrors, exactly, against castles'
// unchanged arrangements reckoned from first principles.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board_range.h"
#include "exact.h"
#include "fixed.h"
#include "model.h"
#include "pieces.h"
#include "simple_counts.h"
#include "symmetries.h"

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

// Burnside's lemma, exactly: what each symmetry leaves unchanged, by
// formula, against the castles the model reckons; the classes times the
// symmetries against their sum, past 2^128 on 32x32 and on squares and
// rectangles with a centre and without.
TEST(Classes, OfCastlesAreTheMeanOfWhatEachSymmetryKeeps) {
  for (const auto& [rows, columns] : {std::pair{32, 32}, {17, 17}, {20, 30}, {17, 25}, {31, 32}}) {
    SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns));
    const std::vector<std::vector<std::string>> reckoned = model::castlesKept(rows, columns);
    const std::vector<Symmetry> symmetries = symmetriesOf(rows, columns);
    ASSERT_EQ(reckoned.size(), symmetries.size());
    const std::vector<Exact> all = *engine::castlesByFormula<Exact>(rows, columns);
    std::vector<std::vector<Exact>> kept;
    std::vector<std::string> total = texts(all);
    for (std::size_t g = 0; g < symmetries.size(); ++g) {
      const Symmetry symmetry = symmetries[g];
      const std::vector<std::string>& expected = reckoned[g];
      const std::vector<Exact> counted = *fixedByFormula<Exact>(Castle, rows, columns, symmetry);
      std::vector<std::string> written = texts(counted);
      written.resize(expected.size(), "0");
      EXPECT_EQ(written, expected) << symmetryName(symmetry);
      if (symmetry != Symmetry::Identity) {
        kept.push_back(counted);
        for (std::size_t k = 0; k < total.size() && k < counted.size(); ++k) {
          total[k] = model::decimalSum(total[k], counted[k].text());
        }
      }
    }
    const std::vector<Exact> classes = *classesByBurnside(all, kept);
    for (std::size_t k = 0; k < classes.size(); ++k) {
      EXPECT_EQ(model::decimalProduct(classes[k].text(), static_cast<unsigned>(kept.size() + 1)),
                total[k])
          << k << " castles";
    }
  }
}

// Bishops' unchanged arrangements and classes in an Exact are those in a
// Tally wherever it holds them, on squares and on rectangles past 41 rows
// and columns together; and the mean is whole for every number of pieces
// (else Burnside's lemma throws), past 2^128 too.
TEST(Classes, OfBishopsInAnExactAreThoseInATally) {
  for (const auto& [rows, columns] :
       {std::pair{16, 16}, {17, 17}, {32, 32}, {16, 9}, {17, 25}, {32, 31}, {13, 32}}) {
    SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns));
    const std::vector<Exact> all = *engine::bishopsByColour<Exact>(rows, columns);
    const std::optional<std::vector<Tally>> tallied = engine::bishopsByColour<Tally>(rows, columns);
    std::vector<std::vector<Exact>> kept;
    std::vector<std::vector<Tally>> keptTallied;
    for (const Symmetry symmetry : symmetriesOf(rows, columns)) {
      if (symmetry == Symmetry::Identity) {
        continue;
      }
      kept.push_back(*fixedByFormula<Exact>(Bishop, rows, columns, symmetry));
      const std::optional<std::vector<Tally>> tally =
          fixedByFormula<Tally>(Bishop, rows, columns, symmetry);
      ASSERT_TRUE(tally.has_value()) << "a symmetry keeps far fewer than all";
      std::vector<std::string> written(tally->size());
      std::transform(tally->begin(), tally->end(), written.begin(), tallyText);
      EXPECT_EQ(texts(kept.back()), written) << symmetryName(symmetry);
      keptTallied.push_back(*tally);
    }
    const std::optional<std::vector<Exact>> classes = classesByBurnside(all, kept);
    ASSERT_TRUE(classes.has_value());
    if (tallied) {
      const std::optional<std::vector<Tally>> tallyClasses =
          classesByBurnside(*tallied, keptTallied);
      ASSERT_TRUE(tallyClasses.has_value());
      std::vector<std::string> written(tallyClasses->size());
      std::transform(tallyClasses->begin(), tallyClasses->end(), written.begin(), tallyText);
      EXPECT_EQ(texts(*classes), written);
    }
  }
}

// Exact's division by a word, and what it leaves, against the model's
// product: (q d + r) / d = q and (q d + r) % d = r, across many words.
TEST(Classes, ExactDividesWithARemainder) {
  const std::string q = model::castleCounts(32, 32)[27];  // past 2^128
  for (const unsigned d : {1U, 2U, 7U, 8U, 4294967295U}) {
    for (const unsigned r : {0U, 1U, d - 1}) {
      if (r >= d) {
        continue;
      }
      const std::string n = model::decimalSum(model::decimalProduct(q, d), std::to_string(r));
      const Exact exact =
          std::accumulate(n.begin(), n.end(), Exact(), [](const Exact& so, char digit) {
            return so * Exact(10) + Exact(static_cast<Tally>(digit - '0'));
          });
      ASSERT_EQ(exact.text(), n);
      EXPECT_EQ((exact / d).text(), q) << d;
      EXPECT_EQ(exact % d, r) << d;
    }
  }
  EXPECT_EQ(Exact() % 8, 0U);
}

}  // namespace
