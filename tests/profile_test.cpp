// The broken-profile count against every set of cells on small rectangles,
// against the row-by-row count of the cores on squares, against known
// counts, and against itself on any number of threads.
#include "profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "attack_table.h"
#include "core_counts.h"
#include "row_transfer.h"
#include "tally.h"

namespace {

// The pieces by the codes the user types, their rules stated directly for
// boards of any shape: a piece on (r1, c1) attacks (r2, c2) when ...
bool attacks(int type, int dr, int dc) {
  dr = std::abs(dr);
  dc = std::abs(dc);
  switch (type) {
    case 1: return (dr == 1 && dc == 2) || (dr == 2 && dc == 1);  // knight
    case 2: return dr <= 1 && dc <= 1;                            // king
    case 3: return dr == 0 || dc == 0 || dr == dc;                // queen
    case 4: return dr == dc;                                      // bishop
    case 5: return dr == 0 || dc == 0;                            // castle
    default: return false;
  }
}

AttackTable tableOf(int type, int rows, int columns) {
  return {rows, columns, [&](int a, int b) {
            return attacks(type, a / columns - b / columns, a % columns - b % columns);
          }};
}

// Every set of cells of which no two attack each other, by size: each set
// extended by every later cell in row-major order, a set with two pieces
// attacking each other never extended.
std::vector<std::string> everySet(int type, int rows, int columns) {
  const int cells = rows * columns;
  std::vector<long long> found(static_cast<std::size_t>(cells) + 1);
  std::vector<int> placed;
  const auto fits = [&](int cell) {
    return std::none_of(placed.begin(), placed.end(), [&](int other) {
      return attacks(type, other / columns - cell / columns, other % columns - cell % columns);
    });
  };
  const auto extend = [&](const auto& self, int from) -> void {
    ++found[placed.size()];
    for (int cell = from; cell < cells; ++cell) {
      if (fits(cell)) {
        placed.push_back(cell);
        self(self, cell + 1);
        placed.pop_back();
      }
    }
  };
  extend(extend, 0);
  std::vector<std::string> text(found.size());
  std::transform(found.begin(), found.end(), text.begin(),
                 [](long long count) { return std::to_string(count); });
  return text;
}

std::vector<std::string> textOf(const std::vector<Tally>& counts) {
  std::vector<std::string> text(counts.size());
  std::transform(counts.begin(), counts.end(), text.begin(), tallyText);
  return text;
}

Counting on(int jobs, CountWatch* watch = nullptr) {
  Counting how;
  how.jobs = jobs;
  how.watch = watch;
  return how;
}

// The counts from `fewest` to `most` pieces, as text; a failure where the
// engine gives none.
std::vector<std::string> profileCounts(const AttackTable& table, int fewest, int most,
                                       const Counting& how = on(1)) {
  const ProfileCount::Result result = ProfileCount(table).counts(fewest, most, how);
  const auto* counts = std::get_if<std::vector<Tally>>(&result);
  if (counts == nullptr) {
    ADD_FAILURE() << "no counts, alternative " << result.index();
    return {};
  }
  return textOf(*counts);
}

// Under the sanitizers the largest boards are left out, or made smaller.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kLargestSmallSide = 4;
constexpr int kLargestKnownSide = 9;
constexpr int kThreadedRows = 8;
#else
constexpr int kLargestSmallSide = 5;
constexpr int kLargestKnownSide = 12;
constexpr int kThreadedRows = 9;
#endif

TEST(ProfileCount, CountsEverySetOfCellsOnSmallRectangles) {
  for (int type = 1; type <= 6; ++type) {
    for (int rows = 1; rows <= kLargestSmallSide; ++rows) {
      for (int columns = 1; columns <= kLargestSmallSide; ++columns) {
        if (type == 6 && rows * columns > 16) {
          continue;  // every set of cells counts: 2^cells of them
        }
        const ProfileCount profile(tableOf(type, rows, columns));
        ASSERT_TRUE(profile.serves());
        EXPECT_EQ(profileCounts(tableOf(type, rows, columns), 0, rows * columns),
                  everySet(type, rows, columns))
            << "code " << type << ", " << rows << "x" << columns;
      }
    }
  }
}

TEST(ProfileCount, CountsOnlyTheNumbersOfPiecesWanted) {
  const AttackTable table = tableOf(1, 5, 4);
  const std::vector<std::string> every = everySet(1, 5, 4);
  for (int fewest = 0; fewest <= 11; ++fewest) {
    for (int most = fewest; most <= 11; ++most) {
      std::vector<std::string> expected(every.begin(), every.begin() + most + 1);
      std::fill(expected.begin(), expected.begin() + fewest, "0");
      EXPECT_EQ(profileCounts(table, fewest, most), expected) << fewest << " to " << most;
    }
  }
  EXPECT_EQ(profileCounts(table, 3, 2), std::vector<std::string>(3, "0"));
  EXPECT_EQ(profileCounts(table, 0, 0), std::vector<std::string>{"1"});
  EXPECT_TRUE(profileCounts(table, 0, -1).empty());
  std::vector<std::string> beyond = every;
  beyond.resize(23, "0");
  EXPECT_EQ(profileCounts(table, 0, 22), beyond);
}

TEST(ProfileCount, TakesTheCellsAlongTheShortSide) {
  for (const int type : {1, 2}) {
    const ProfileCount wide(tableOf(type, 3, 8));
    const ProfileCount tall(tableOf(type, 8, 3));
    EXPECT_TRUE(wide.byColumns());
    EXPECT_FALSE(tall.byColumns());
    EXPECT_EQ(wide.profileWidth(), tall.profileWidth());
    EXPECT_EQ(profileCounts(tableOf(type, 3, 8), 0, 24), everySet(type, 3, 8));
    EXPECT_EQ(profileCounts(tableOf(type, 8, 3), 0, 24), everySet(type, 3, 8));
  }
}

TEST(ProfileCount, CountsNKnightsOnNByN) {
  const std::vector<std::string> known = {
      "1",       "6",         "36",          "412",           "9386",           "257318",
      "8891854", "379978716", "19206532478", "1120204619108", "74113608972922", "5483225594409823"};
  for (int n = 1; n <= kLargestKnownSide; ++n) {
    const std::vector<std::string> counts = profileCounts(tableOf(1, n, n), n, n, on(2));
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(n) + 1);
    EXPECT_EQ(counts.back(), known[static_cast<std::size_t>(n) - 1]) << n << " knights";
  }
}

TEST(ProfileCount, CountsTheKingsOfTheChessboard) {
  EXPECT_EQ(
      profileCounts(tableOf(2, 8, 8), 0, 16),
      (std::vector<std::string>{"1", "64", "1806", "29708", "317471", "2326320", "12033330",
                                "44601420", "119138166", "229095676", "314949564", "305560392",
                                "204883338", "91802548", "25952226", "4142000", "281571"}));
}

// Counting row by row, on squares up to 11x11, gives the same.
TEST(ProfileCount, CountsAsRowByRow) {
  for (const int type : {1, 2}) {
    const engine::RowTransfer transfer(attackTable(type));
    ASSERT_TRUE(transfer.serves(maximalNumber(ChessDesk(), type)));
    const std::optional<std::vector<Tally>> rows =
        transfer.counts(0, maximalNumber(ChessDesk(), type), on(1));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(profileCounts(tableOf(type, N, N), 0, static_cast<int>(rows->size()) - 1),
              textOf(*rows))
        << "code " << type;
  }
}

// Counts are held in 64 bits where no number of sets of as many cells
// passes 63 bits, in 128 unchecked where none passes 127, and in 128 checked
// otherwise: kings on 12x16 take all three as the number wanted grows.
TEST(ProfileCount, CountsAlikeInEveryWidth) {
  const AttackTable table = tableOf(2, 12, 16);
  const std::vector<std::string> every = profileCounts(table, 0, 48, on(2));
  ASSERT_EQ(every.size(), 49U);
  EXPECT_EQ(every[1], "192");
  EXPECT_NE(every[48], "0");
  for (const int pieces : {2, 11, 13, 25, 40, 48}) {
    EXPECT_EQ(profileCounts(table, pieces, pieces, on(2)).back(),
              every[static_cast<std::size_t>(pieces)])
        << pieces << " kings";
  }
  const std::vector<std::string> some = profileCounts(table, 20, 30, on(2));
  EXPECT_TRUE(std::equal(some.begin() + 20, some.end(), every.begin() + 20));
}

// Large enough a board for its steps to be shared among threads.
TEST(ProfileCount, CountsTheSameOnAnyNumberOfThreads) {
  const int cells = kThreadedRows * 10;
  const AttackTable table = tableOf(1, kThreadedRows, 10);
  std::vector<std::vector<std::string>> found;
  for (const int jobs : {1, 2, 7}) {
    CountWatch watch;
    found.push_back(profileCounts(table, 0, cells, on(jobs, &watch)));
    EXPECT_GT(watch.branches, 0);
    EXPECT_EQ(watch.done, watch.branches) << jobs << " threads";
  }
  EXPECT_EQ(found[0], found[1]);
  EXPECT_EQ(found[0], found[2]);
  for (const int jobs : {1, 2, 7}) {
    CountWatch watch;
    EXPECT_EQ(profileCounts(table, cells / 2 - 1, cells / 2 - 1, on(jobs, &watch)).back(),
              found[0][static_cast<std::size_t>(cells / 2 - 1)]);
    EXPECT_EQ(watch.done, watch.branches) << jobs << " threads, one number of pieces";
  }
  ASSERT_EQ(found[0].size(), static_cast<std::size_t>(cells) + 1);
  EXPECT_EQ(found[0][static_cast<std::size_t>(cells / 2)], "2");  // either colour
  EXPECT_EQ(found[0][static_cast<std::size_t>(cells / 2) + 1], "0");
}

TEST(ProfileCount, RefusesWhatPassesTheMemoryBoundAndCountsNothing) {
  const ProfileCount profile(tableOf(1, 8, 8));
  const ProfileCount::Cost cost = profile.cost(0, 32);
  ASSERT_GT(cost.memory, 0U);
  CountWatch watch;
  std::atomic<int> calls{0};
  Counting how = on(2, &watch);
  how.meanwhile = [&] { ++calls; };
  how.memory = cost.memory - 1;
  const ProfileCount::Result refused = profile.counts(0, 32, how);
  ASSERT_TRUE(std::holds_alternative<ProfileCount::OverMemory>(refused));
  EXPECT_EQ(std::get<ProfileCount::OverMemory>(refused).memory, cost.memory);
  EXPECT_EQ(watch.branches, 0);
  EXPECT_EQ(watch.done, 0);
  EXPECT_EQ(calls, 0);
  how.memory = cost.memory;
  const ProfileCount::Result counted = profile.counts(0, 32, how);
  ASSERT_TRUE(std::holds_alternative<std::vector<Tally>>(counted));
  EXPECT_EQ(tallyText(std::get<std::vector<Tally>>(counted)[32]), "2");
}

TEST(ProfileCount, RefusesPiecesThatReachTooFarAhead) {
  for (const int type : {3, 4, 5}) {
    const ProfileCount profile(tableOf(type, 16, 16));
    EXPECT_FALSE(profile.serves());
    EXPECT_TRUE(std::holds_alternative<ProfileCount::Unserved>(profile.counts(0, 16, on(1))));
  }
  EXPECT_TRUE(ProfileCount(tableOf(1, 16, 16)).serves());
}

}  // namespace
