// nonattack on boards of R rows and C columns, end to end: --list, --count,
// --table and --max against the independent model on every rectangle up to
// 5x5, the dialogue on one, narrow boards of any length against a count
// column by column that states the rules of kings and knights directly, and
// totals that the literature gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "dialogues.h"
#include "model.h"
#include "run_program.h"
#include "sample.h"
#include "session.h"

namespace {

std::string boardName(int rows, int columns) {
  return std::to_string(rows) + "x" + std::to_string(columns);
}

std::vector<std::string> args(int rows, int columns, int piece, const std::string& action,
                              int pieces = 0) {
  std::vector<std::string> all = {"--board", boardName(rows, columns), "--piece",
                                  std::to_string(piece), action};
  if (pieces != 0) {
    all.push_back(std::to_string(pieces));
  }
  return all;
}

// A run for a script: status 0, its answer alone on standard output, nothing
// on standard error.
void expectAnswer(const Outcome& outcome, const std::string& answer) {
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, answer);
  EXPECT_EQ(outcome.err, "");
}

struct Rectangle {
  int rows;
  int columns;
  int piece;
};

void PrintTo(const Rectangle& board, std::ostream* os) {
  *os << board.rows << "x" << board.columns << ", piece " << board.piece;
}

// Every board up to 5x5 that is not square, each piece on it.
std::vector<Rectangle> smallRectangles() {
  std::vector<Rectangle> all;
  for (int rows = 1; rows <= 5; ++rows) {
    for (int columns = 1; columns <= 5; ++columns) {
      if (rows == columns) {
        continue;  // squares are the scripts test's
      }
      for (int piece = 1; piece <= 5; ++piece) {
        all.push_back({rows, columns, piece});
      }
    }
  }
  return all;
}

class AgainstTheModel : public testing::TestWithParam<Rectangle> {};

// Every number of pieces from one to one more than fit: the file byte for
// byte, its count, the same count without a file, and the table of them.
TEST_P(AgainstTheModel, ListsCountsAndTablesEveryNumberOfPieces) {
  const auto [rows, columns, piece] = GetParam();
  const int most = model::maximal(piece, rows, columns);
  std::string table;
  for (int pieces = 1; pieces <= most + 1; ++pieces) {
    SCOPED_TRACE("pieces " + std::to_string(pieces));
    const model::Arrangements expected = model::arrangementsOn(piece, rows, columns, pieces);
    const std::string count = std::to_string(expected.count) + "\n";
    const Outcome listed =
        runProgram(NONATTACK_PROGRAM, "", {}, args(rows, columns, piece, "--list", pieces));
    expectAnswer(listed, count);
    EXPECT_EQ(listed.file, expected.file);
    expectAnswer(
        runProgram(NONATTACK_PROGRAM, "", {}, args(rows, columns, piece, "--count", pieces)),
        count);
    if (pieces <= most) {
      table += std::to_string(pieces) + " " + count;
    }
  }
  expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(rows, columns, piece, "--table")), table);
  expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(rows, columns, piece, "--max")),
               std::to_string(most) + "\n");
}

INSTANTIATE_TEST_SUITE_P(SmallRectangles, AgainstTheModel,
                         testing::ValuesIn(sampleOf(smallRectangles(), 4)),
                         [](const testing::TestParamInfo<Rectangle>& info) {
                           return boardName(info.param.rows, info.param.columns) + "Piece" +
                                  std::to_string(info.param.piece);
                         });

// The dialogue asks what it asks on a square, and lists on the rectangle.
TEST(Rectangle, DialogueListsOnTheBoardItIsGiven) {
  const model::Arrangements kings = model::arrangementsOn(2, 3, 5, 3);
  expectSession(NONATTACK_PROGRAM,
                {"ThreeKings",
                 "2 1 3",
                 kNonattack.askPiece + kNonattack.askMode + kNonattack.askNumber +
                     kNonattack.countLabel + std::to_string(kings.count),
                 kings.file,
                 "",
                 {}},
                {"--board", "3x5"});
  expectSession(NONATTACK_PROGRAM,
                {"MostKnights",
                 "1 2",
                 kNonattack.askPiece + kNonattack.askMode + kNonattack.maximalLabel +
                     std::to_string(model::maximal(1, 2, 5)),
                 "",
                 "",
                 {}},
                {"--board", "2x5"});
}

// The number of arrangements of `pieces` kings (type 2) or knights (type 1)
// on `rows` by `columns` cells for every `pieces`, counted a column at a
// time with the rules stated as distances: only the last two columns can
// attack the next. Independent of the programs' engines, and quick on
// boards of up to four rows however long.
std::vector<std::uint64_t> narrowCounts(int type, int rows, int columns) {
  const auto attack = [type](int rowsApart, int columnsApart) {
    return type == 2
               ? rowsApart <= 1 && columnsApart <= 1
               : (rowsApart == 1 && columnsApart == 2) || (rowsApart == 2 && columnsApart == 1);
  };
  // Whether pieces on the rows of `a` and of `b`, `apart` columns apart, are
  // safe from each other (`apart` 0: within one column).
  const auto safe = [&](unsigned a, unsigned b, int apart) {
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < rows; ++j) {
        const bool distinct = apart > 0 || i != j;
        if ((a >> i & 1U) != 0 && (b >> j & 1U) != 0 && distinct &&
            attack(std::abs(i - j), apart)) {
          return false;
        }
      }
    }
    return true;
  };
  const unsigned shapes = 1U << rows;
  const int cells = rows * columns;
  // ways[last][before][pieces]
  std::vector<std::vector<std::vector<std::uint64_t>>> ways(
      shapes, std::vector<std::vector<std::uint64_t>>(
                  shapes, std::vector<std::uint64_t>(static_cast<std::size_t>(cells) + 1)));
  ways[0][0][0] = 1;
  for (int column = 0; column < columns; ++column) {
    auto next = ways;
    for (auto& byBefore : next) {
      for (auto& counts : byBefore) {
        std::fill(counts.begin(), counts.end(), 0);
      }
    }
    for (unsigned last = 0; last < shapes; ++last) {
      for (unsigned before = 0; before < shapes; ++before) {
        for (unsigned now = 0; now < shapes; ++now) {
          if (!safe(now, now, 0) || !safe(now, last, 1) || !safe(now, before, 2)) {
            continue;
          }
          const auto added = static_cast<std::size_t>(__builtin_popcount(now));
          for (std::size_t pieces = 0; pieces + added < ways[last][before].size(); ++pieces) {
            next[now][last][pieces + added] += ways[last][before][pieces];
          }
        }
      }
    }
    ways = std::move(next);
  }
  std::vector<std::uint64_t> total(static_cast<std::size_t>(cells) + 1);
  for (const auto& byBefore : ways) {
    for (const auto& counts : byBefore) {
      for (std::size_t pieces = 0; pieces < counts.size(); ++pieces) {
        total[pieces] += counts[pieces];
      }
    }
  }
  return total;
}

TEST(NarrowCounts, AreTheModelsOnSmallBoards) {
  for (const int type : {1, 2}) {
    for (int rows = 1; rows <= 3; ++rows) {
      const std::vector<std::uint64_t> counts = narrowCounts(type, rows, 5);
      for (int pieces = 1; pieces <= rows * 5; ++pieces) {
        EXPECT_EQ(counts[static_cast<std::size_t>(pieces)],
                  static_cast<std::uint64_t>(model::arrangementsOn(type, rows, 5, pieces).count))
            << "code " << type << ", " << rows << "x5, " << pieces << " pieces";
      }
    }
  }
}

// Kings' and knights' tables on boards of two to four rows and sixteen
// columns, either way round.
TEST(NarrowCounts, TablesOnLongBoardsEitherWayRound) {
  for (const int type : {1, 2}) {
    for (const int rows : sampleOf(std::vector<int>{1, 2, 3, 4}, 3)) {
      const std::vector<std::uint64_t> counts = narrowCounts(type, rows, 16);
      std::string table;
      for (std::size_t pieces = 1; pieces < counts.size() && counts[pieces] != 0; ++pieces) {
        table += std::to_string(pieces) + " " + std::to_string(counts[pieces]) + "\n";
      }
      expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(rows, 16, type, "--table")), table);
      expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(16, rows, type, "--table")), table);
    }
  }
}

// m queens on m rows of 12 columns, m = 1 to 12 (OEIS A269133), and on the
// board turned.
TEST(KnownCount, QueensOnTwelveColumns) {
  const long long queens[] = {12,     110,    756,    4080,   16852, 52856,
                              120104, 195270, 222720, 160964, 68264, 14200};
  std::vector<int> rows(12);
  std::iota(rows.begin(), rows.end(), 1);
  for (const int m : sampleOf(rows, 5)) {
    const std::string expected = std::to_string(queens[m - 1]) + "\n";
    expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(m, 12, 3, "--count", m)), expected);
    expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(12, m, 3, "--count", m)), expected);
  }
}

// Bishops, castles and queens counted on larger rectangles are what the
// listing search finds one by one.
TEST(KnownCount, CountsAreWhatTheListingFinds) {
  const std::vector<Rectangle> boards = {{4, 9, 4}, {9, 4, 4}, {3, 11, 4},
                                         {5, 8, 5}, {6, 9, 3}, {7, 5, 3}};
  for (const auto& [rows, columns, piece] : sampleOf(boards, 2)) {
    const int most =
        std::stoi(runProgram(NONATTACK_PROGRAM, "", {}, args(rows, columns, piece, "--max")).out);
    for (const int pieces : {2, most / 2, most - 1, most}) {
      SCOPED_TRACE(boardName(rows, columns) + ", piece " + std::to_string(piece) + ", " +
                   std::to_string(pieces) + " pieces");
      const Outcome listed =
          runProgram(NONATTACK_PROGRAM, "", {}, args(rows, columns, piece, "--list", pieces));
      EXPECT_EQ(static_cast<long long>(model::blocks(listed.file, rows, columns).size()),
                std::stoll(listed.out));
      expectAnswer(
          runProgram(NONATTACK_PROGRAM, "", {}, args(rows, columns, piece, "--count", pieces)),
          listed.out);
    }
  }
}

// K castles on R x C: K of the rows, K of the columns, and a pairing of them,
// K! C(R, K) C(C, K) ways.
TEST(KnownCount, CastlesPairRowsWithColumns) {
  expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(6, 9, 5, "--count", 6)), "60480\n");
  expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(16, 11, 5, "--count", 11)),
               "174356582400\n");
}

}  // namespace
