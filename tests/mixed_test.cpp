// Pieces of several kinds on one board: the counts, the classes and the
// listings against the model, which labels every cell with a kind or none
// in the listing's order and keeps the labellings whose pieces leave one
// another alone by the rules stated directly; the published numbers, on
// any number of threads; and the reading of a set of pieces.
#include "mixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "model.h"
#include "piece_set.h"
#include "sample.h"
#include "tally.h"

namespace {

// The builds under the sanitizers and without optimisation check what the
// engine does with memory and threads: they leave out the longest board and
// take a sample of the model's larger sweeps, as a run that asks for a
// sample does.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(NDEBUG)
constexpr bool kSlowBuild = true;
#else
constexpr bool kSlowBuild = false;
#endif

bool light() {
  return kSlowBuild || sampled();
}

// The kinds in the order a listing ranks them, with their codes and
// letters, stated here apart from the engine's own table.
const std::array<model::MixedKind, 5> kKinds = {
    {{'K', 2, 0}, {'Q', 3, 0}, {'B', 4, 0}, {'R', 5, 0}, {'N', 1, 0}}};

// A board's tables, one a kind in the order above, read off the model's
// rules.
struct Board {
  int rows;
  int columns;
  std::vector<AttackTable> tables;

  Board(int rows, int columns) : rows(rows), columns(columns) {
    for (const model::MixedKind& kind : kKinds) {
      // cppcheck-suppress useStlAlgorithm ; a table a kind reads plainer as a loop
      tables.emplace_back(rows, columns, [&](int a, int b) {
        return model::attacks(kind.type, rows, columns, a, b);
      });
    }
  }

  KindTables all() const {
    KindTables pointers{};
    for (std::size_t k = 0; k < pointers.size(); ++k) {
      pointers[k] = &tables[k];
    }
    return pointers;
  }
};

PieceSet setOf(const std::string& text) {
  std::string wrong;
  const auto set = readPieceSet(text, wrong);
  EXPECT_TRUE(set) << text << ": " << wrong;
  return set.value_or(PieceSet{});
}

model::MixedArrangements modelOf(const Board& board, const PieceSet& set) {
  std::vector<model::MixedKind> kinds(kKinds.begin(), kKinds.end());
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    kinds[k].count = set.counts[k];
  }
  return model::mixedArrangements(board.rows, board.columns, kinds);
}

// A count as the tests compare it: its digits, or "none" where there is no
// count.
std::string textOf(const Counted<Tally>& count) {
  return count ? tallyText(*count) : "none";
}

Counting on(int jobs) {
  Counting how;
  how.jobs = jobs;
  return how;
}

struct Listing {
  Listed listed;
  std::vector<std::string> boards;
};

// What a listing hands over, up to `most` boards.
Listing listingOf(const KindTables& tables, const PieceSet& set, bool firstOfClasses,
                  long long most = -1) {
  Listing listing;
  listing.listed = listMixed(tables, set, firstOfClasses, [&](const char* cells) {
    listing.boards.emplace_back(cells);
    return most < 0 || static_cast<long long>(listing.boards.size()) < most;
  });
  return listing;
}

// Counts, classes and both listings of `set` on `board`, against the model.
void expectAsTheModel(const Board& board, const PieceSet& set) {
  SCOPED_TRACE(std::to_string(board.rows) + "x" + std::to_string(board.columns) + " " + set.text());
  const model::MixedArrangements expected = modelOf(board, set);
  const auto firsts = static_cast<long long>(expected.firsts.size());
  EXPECT_EQ(textOf(countMixed(board.all(), set, on(1))), std::to_string(expected.count));
  EXPECT_EQ(textOf(countMixedClasses(board.all(), set, on(1))), std::to_string(firsts));

  const Listing all = listingOf(board.all(), set, false);
  EXPECT_EQ(all.boards, expected.boards);
  EXPECT_EQ(all.listed.found, expected.count);
  EXPECT_EQ(all.listed.written, expected.count);
  const Listing first = listingOf(board.all(), set, true);
  EXPECT_EQ(first.boards, expected.firsts);
  EXPECT_EQ(first.listed.found, expected.count);
  EXPECT_EQ(first.listed.written, firsts);
}

// Every set of `pieces` pieces, as counts by kind.
std::vector<PieceSet> setsOf(int pieces) {
  std::vector<PieceSet> sets;
  PieceSet set;
  const auto fill = [&](auto& self, std::size_t kind, int left) -> void {
    if (kind + 1 == set.counts.size()) {
      set.counts[kind] = left;
      sets.push_back(set);
      return;
    }
    for (int count = 0; count <= left; ++count) {
      set.counts[kind] = count;
      self(self, kind + 1, left - count);
    }
  };
  fill(fill, 0, pieces);
  return sets;
}

TEST(MixedPieces, AgreeWithTheModelOnEveryBoardUpTo4x4) {
  for (int rows = 1; rows <= 4; ++rows) {
    for (int columns = 1; columns <= 4; ++columns) {
      const Board board(rows, columns);
      for (int pieces = 0; pieces <= 4; ++pieces) {
        for (const PieceSet& set : setsOf(pieces)) {
          expectAsTheModel(board, set);
        }
      }
    }
  }
}

TEST(MixedPieces, AgreeWithTheModelOnLargerBoards) {
  struct Case {
    int rows;
    int columns;
    const char* set;
  };
  const std::vector<Case> cases = {
      {5, 5, "KQBRN"}, {5, 5, "2Q2N"}, {5, 5, "3K2B"},   {6, 6, "2Q3N"},  {6, 6, "2R1B1K"},
      {6, 6, "QRBN"},  {6, 6, "3K1B"}, {5, 6, "2K2R1N"}, {6, 5, "Q2B2N"}, {3, 6, "2K2N"},
      {6, 3, "RB3N"},  {2, 6, "3K1R"}, {6, 6, "4N"},     {5, 5, "2B2R"},  {4, 6, "KQBR"},
      {6, 4, "6B"},    {5, 5, "3Q2K"}, {6, 6, "KQ2R"},   {1, 6, "2K1N"},  {6, 1, "3N"},
  };
  // cppcheck-suppress knownConditionTrueFalse ; known where NDEBUG is not set
  const std::size_t step = light() ? 3 : 1;
  for (std::size_t k = 0; k < cases.size(); k += step) {
    expectAsTheModel(Board(cases[k].rows, cases[k].columns), setOf(cases[k].set));
  }
}

// Sets of cells in one to four 64-bit words, each side of every step.
TEST(MixedPieces, AgreeWithTheModelOnBoardsOfEveryWidth) {
  struct Case {
    int rows;
    int columns;
    const char* set;
  };
  const Case cases[] = {
      {8, 8, "QN"},   {5, 13, "KB"},  {9, 9, "2R"},   {8, 16, "BN"},
      {11, 12, "QK"}, {16, 13, "RN"}, {16, 16, "BN"},
  };
  for (const Case& c : cases) {
    expectAsTheModel(Board(c.rows, c.columns), setOf(c.set));
  }
}

// One kind alone is what the model has always counted.
TEST(MixedPieces, OneKindCountsAsTheModelCountsIt) {
  // cppcheck-suppress knownConditionTrueFalse ; known where NDEBUG is not set
  const int most = light() ? 3 : 5;
  for (const auto& [rows, columns] : {std::pair{6, 6}, std::pair{5, 8}, std::pair{8, 3}}) {
    const Board board(rows, columns);
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
      for (int pieces = 1; pieces <= most; ++pieces) {
        PieceSet set;
        set.counts[k] = pieces;
        EXPECT_EQ(
            textOf(countMixed(board.all(), set, on(1))),
            std::to_string(model::arrangementsOn(kKinds[k].type, rows, columns, pieces).count))
            << rows << "x" << columns << " " << set.text();
      }
    }
  }
}

TEST(MixedPieces, CountThePublishedNumbersOnAnyNumberOfThreads) {
  struct Case {
    int rows;
    int columns;
    const char* set;
    const char* count;
  };
  const Case cases[] = {
      {3, 3, "2KR", "4"},
      {4, 4, "2R4N", "8"},
      {7, 7, "2K2Q2B1N", "3063828"},
      {6, 9, "2KQBRN", "20136752"},
  };
  for (const Case& c : cases) {
    const Board board(c.rows, c.columns);
    for (const int jobs : {1, 2, 7}) {
      EXPECT_EQ(textOf(countMixed(board.all(), setOf(c.set), on(jobs))), c.count)
          << c.rows << "x" << c.columns << " " << c.set << " on " << jobs << " threads";
    }
  }
}

// The classes by Burnside's lemma on threads, against the listing, which
// keeps the first arrangement of each class as it meets it.
TEST(MixedPieces, ClassesOnThreadsAreTheFirstsOfTheListing) {
  const int side = kSlowBuild ? 6 : 7;
  const Board board(side, side);
  const PieceSet set = setOf("2K2Q2B1N");
  const Listing first = listingOf(board.all(), set, true);
  EXPECT_EQ(std::to_string(first.listed.found), textOf(countMixed(board.all(), set, on(1))));
  for (const int jobs : {1, 2, 7}) {
    EXPECT_EQ(textOf(countMixedClasses(board.all(), set, on(jobs))),
              std::to_string(first.listed.written))
        << jobs << " threads";
  }
  // On a rectangle, four symmetries.
  const Board wide(4, 7);
  const PieceSet three = setOf("KQ2N");
  const Listing firstWide = listingOf(wide.all(), three, true);
  EXPECT_EQ(textOf(countMixedClasses(wide.all(), three, on(7))),
            std::to_string(firstWide.listed.written));
}

TEST(MixedPieces, TheProgressWatchSeesEveryBranchDone) {
  CountWatch watch;
  Counting how = on(2);
  how.watch = &watch;
  const Board board(6, 6);
  const std::string alone = textOf(countMixed(board.all(), setOf("KQBRN"), on(1)));
  EXPECT_EQ(textOf(countMixed(board.all(), setOf("KQBRN"), how)), alone);
  EXPECT_GT(watch.branches, 1);
  EXPECT_EQ(watch.done, watch.branches);
  EXPECT_EQ(std::to_string(watch.counted), alone);
}

// Kinds that the set leaves out need no table.
TEST(MixedPieces, NeedNoTableForKindsLeftOut) {
  const Board board(3, 3);
  KindTables some{};
  some[0] = &board.tables.at(0);
  some[3] = &board.tables.at(3);
  const PieceSet set = setOf("2KR");
  EXPECT_EQ(textOf(countMixed(some, set, on(1))), "4");
  EXPECT_EQ(textOf(countMixedClasses(some, set, on(1))),
            textOf(countMixedClasses(board.all(), set, on(1))));
  EXPECT_EQ(listingOf(some, set, false).boards, modelOf(board, set).boards);
}

TEST(MixedPieces, MorePiecesThanCellsStandNowhere) {
  const Board board(4, 4);
  for (const char* text : {"17N", "9K8N", "99999999999999999999999K", "KQRN99999999999B"}) {
    const PieceSet set = setOf(text);
    EXPECT_EQ(textOf(countMixed(board.all(), set, on(2))), "0") << text;
    EXPECT_EQ(textOf(countMixedClasses(board.all(), set, on(2))), "0") << text;
    EXPECT_EQ(listingOf(board.all(), set, false).listed.found, 0) << text;
  }
}

TEST(MixedPieces, ListingEndsWhereTakeSaysSo) {
  const Board board(4, 4);
  const PieceSet set = setOf("KQN");
  const model::MixedArrangements expected = modelOf(board, set);
  for (const long long most : {1, 5}) {
    const Listing all = listingOf(board.all(), set, false, most);
    EXPECT_EQ(all.listed.found, most);
    EXPECT_EQ(all.listed.written, most);
    EXPECT_EQ(all.boards,
              std::vector<std::string>(expected.boards.begin(), expected.boards.begin() + most));
    // The arrangements met on the way to the last first of a class count as
    // found.
    const Listing first = listingOf(board.all(), set, true, most);
    EXPECT_EQ(first.listed.written, most);
    EXPECT_EQ(first.boards,
              std::vector<std::string>(expected.firsts.begin(), expected.firsts.begin() + most));
    const auto at = std::find(expected.boards.begin(), expected.boards.end(), first.boards.back());
    EXPECT_EQ(first.listed.found, at - expected.boards.begin() + 1);
  }
}

TEST(ReadPieceSet, TakesCountsAndLettersInAnyOrderAndCase) {
  struct Case {
    const char* text;
    const char* canonical;
    int total;
    int kinds;
  };
  const Case cases[] = {
      {"2K2Q2B1N", "2K2Q2B1N", 7, 4}, {"2KQBRN", "2K1Q1B1R1N", 6, 5}, {"n", "1N", 1, 1},
      {"1r3b", "3B1R", 4, 2},         {"N2k", "2K1N", 3, 2},          {"12Q", "12Q", 12, 1},
      {"007B", "7B", 7, 1},           {"rnbqk", "1K1Q1B1R1N", 5, 5},
  };
  for (const Case& c : cases) {
    std::string wrong;
    const auto set = readPieceSet(c.text, wrong);
    ASSERT_TRUE(set) << c.text << ": " << wrong;
    EXPECT_EQ(set->text(), c.canonical) << c.text;
    EXPECT_EQ(set->total(), c.total) << c.text;
    EXPECT_EQ(set->kinds(), c.kinds) << c.text;
  }
  // A count past every board stays past every board.
  std::string wrong;
  const auto huge = readPieceSet("99999999999999999999999999999999K9999999999999999Q", wrong);
  ASSERT_TRUE(huge);
  EXPECT_GT(huge->counts[0], AttackTable::kMostCells);
  EXPECT_GT(huge->total(), AttackTable::kMostCells);
}

TEST(ReadPieceSet, SaysWhatIsWrong) {
  struct Case {
    const char* text;
    const char* wrong;
  };
  const Case cases[] = {
      {"2X", "'X' names no piece: the letters are K, Q, B, R and N"},
      {"KQp", "'p' names no piece: the letters are K, Q, B, R and N"},
      {"0K", "a count of 0 in \"0K\": leave the piece out"},
      {"2K00Q", "a count of 0 in \"00Q\": leave the piece out"},
      {"2", "\"2\" is not followed by a piece letter"},
      {"2K13", "\"13\" is not followed by a piece letter"},
      {"", "no pieces: give them as 2K2Q2B1N"},
      {"K2k", "K is given twice"},
      {"QBnRN", "N is given twice"},
      {"2K 2Q", "\"2K 2Q\" is not a set of pieces such as 2K2Q2B1N"},
      {"-2K", "\"-2K\" is not a set of pieces such as 2K2Q2B1N"},
      {"+K", "\"+K\" is not a set of pieces such as 2K2Q2B1N"},
      {"2K,Q", "\"2K,Q\" is not a set of pieces such as 2K2Q2B1N"},
  };
  for (const Case& c : cases) {
    std::string wrong;
    EXPECT_FALSE(readPieceSet(c.text, wrong)) << c.text;
    EXPECT_EQ(wrong, c.wrong) << c.text;
  }
}

}  // namespace
