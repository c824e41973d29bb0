// A count made in parts: the parts of every engine's count add up to the
// whole count, for several numbers of parts, on boards whose attacks the
// model states; each part counted on several threads, as parts are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine.h"
#include "mixed.h"
#include "model.h"
#include "piece_set.h"
#include "sample.h"
#include "tally.h"

namespace {

AttackTable tableOf(int type, int rows, int columns) {
  return {rows, columns, [&](int a, int b) { return model::attacks(type, rows, columns, a, b); }};
}

Counting inPart(std::uint64_t index, std::uint64_t of) {
  Counting how;
  how.jobs = 3;
  how.part.index = index;
  how.part.of = of;
  return how;
}

// The sum over the parts of `count` for each number of parts, against the
// count made whole.
void expectPartsAddUp(const std::function<std::vector<Tally>(const Counting&)>& count,
                      const std::string& what) {
  const std::vector<Tally> whole = count(inPart(0, 1));
  for (const std::uint64_t of :
       sampled() ? std::vector<std::uint64_t>{7} : std::vector<std::uint64_t>{2, 7, 64}) {
    std::vector<Tally> parts(whole.size());
    for (std::uint64_t index = 0; index < of; ++index) {
      const std::vector<Tally> part = count(inPart(index, of));
      ASSERT_EQ(part.size(), whole.size()) << what << ", part " << index << " of " << of;
      for (std::size_t k = 0; k < parts.size(); ++k) {
        parts[k] += part[k];
      }
    }
    EXPECT_EQ(parts, whole) << what << " in " << of << " parts";
  }
}

// The counts a board's engines make of a piece: one number of pieces cell
// by cell or by the piece's own way, every number, and those each symmetry
// leaves unchanged, summed.
struct Case {
  int type;     // cppcheck-suppress unusedStructMember ; read through GetParam()
  int rows;     // cppcheck-suppress unusedStructMember
  int columns;  // cppcheck-suppress unusedStructMember
  int pieces;   // cppcheck-suppress unusedStructMember
};

class Parts : public testing::TestWithParam<Case> {};

TEST_P(Parts, AddUpToTheWholeCount) {
  // Named apart, for the lambdas below take them.
  const int type = GetParam().type;
  const int rows = GetParam().rows;
  const int columns = GetParam().columns;
  const int pieces = GetParam().pieces;
  const AttackTable table = tableOf(type, rows, columns);
  const std::string what = std::to_string(pieces) + " of code " + std::to_string(type) + " on " +
                           std::to_string(rows) + "x" + std::to_string(columns);
  expectPartsAddUp(
      [&](const Counting& how) {
        return std::vector<Tally>{engine::countArrangements(table, type, pieces, how).value()};
      },
      what);
  const int most = model::maximal(type, rows, columns);
  expectPartsAddUp(
      [&](const Counting& how) {
        return engine::countEvery(
                   table, type, [&] { return most; }, how)
            .value();
      },
      "every number, " + what);
  expectPartsAddUp(
      [&](const Counting& how) {
        std::vector<Tally> unchanged(static_cast<std::size_t>(most) + 1);
        const auto symmetries = engine::countUnchanged(table, type, 0, most, how);
        for (const std::vector<Tally>& counts : symmetries.value()) {
          for (std::size_t k = 0; k < unchanged.size(); ++k) {
            unchanged[k] += counts[k];
          }
        }
        return unchanged;
      },
      "left unchanged, " + what);
}

// Every piece, on boards where each engine counts: cell by cell, along the
// profile, by formula, queens' ways (n of them by the join's units), and
// orbit by orbit, group by group and along a frontier for the symmetries.
INSTANTIATE_TEST_SUITE_P(EveryWay, Parts,
                         testing::Values(Case{1, 5, 5, 5}, Case{2, 6, 6, 6}, Case{3, 6, 6, 6},
                                         Case{4, 5, 5, 6}, Case{5, 4, 6, 3}, Case{1, 4, 7, 9},
                                         Case{2, 7, 3, 4}, Case{3, 7, 7, 5}, Case{3, 10, 10, 10}));

// Queens by colours, the way for every number from 11x11 up and for 8 of
// them on 11x12: its blocks are shared out among the parts.
TEST(Parts, OfQueensByColoursAddUpToTheWholeCount) {
  const AttackTable square = tableOf(Queen, 11, 11);
  expectPartsAddUp(
      [&](const Counting& how) {
        return engine::countEvery(
                   square, Queen, [] { return 11; }, how)
            .value();
      },
      "every number of queens on 11x11");
  const AttackTable wide = tableOf(Queen, 11, 12);
  expectPartsAddUp(
      [&](const Counting& how) {
        return std::vector<Tally>{engine::countArrangements(wide, Queen, 8, how).value()};
      },
      "8 queens on 11x12");
}

TEST(Parts, OfSetsAddUpToTheWholeCount) {
  const int rows = 4;
  const int columns = 5;
  std::vector<AttackTable> tables;
  tables.reserve(PieceSet::kOrder.size());
  std::transform(PieceSet::kOrder.begin(), PieceSet::kOrder.end(), std::back_inserter(tables),
                 [&](PieceType kind) { return tableOf(kind, rows, columns); });
  KindTables kinds{};
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    kinds[k] = &tables[k];
  }
  std::string wrong;
  const PieceSet set = readPieceSet("2KQN", wrong).value();
  expectPartsAddUp(
      [&](const Counting& how) {
        return std::vector<Tally>{countMixed(kinds, set, how).value(),
                                  countMixedUnchanged(kinds, set, how).value()};
      },
      "2KQN on 4x5");
}

}  // namespace
