// Queens counted row by row. No two queens share a row, so an arrangement is
// a choice of rows and of a column in each, and what the queens above leave
// free in a row is three masks: their columns, and their two diagonals, each
// shifted one column per row down. The board's mirror image keeps queens
// apart, so only arrangements whose top queen stands in the left half are
// counted, twice, and those with it in the middle column once.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "bits.h"
#include "engine.h"

namespace engine {
namespace {

using Row = std::uint32_t;  // a bit per column

// The count on boards of kColumns columns, built for each width so that a
// full row is a constant, as it is in a core built for one board.
template <int kColumns>
class QueensOnRows {
 public:
  static_assert(kColumns >= 1 && kColumns <= 16, "a row is two bytes at most");
  static constexpr Row kFull = (Row{1} << kColumns) - 1;

  // The columns of the queens above a row, and their diagonals running down
  // to the left and to the right, as they cross it.
  struct Lines {
    Row columns;
    Row left;
    Row right;

    Row free() const { return kFull & ~(columns | left | right); }
    Lines below() const { return {columns, left << 1, right >> 1}; }
    Lines belowQueen(Row queen) const {
      return {columns | queen, (left | queen) << 1, (right | queen) >> 1};
    }
  };

  static int queensIn(Row row) { return bitsIn(row); }

  // A queen on each of the `rows` rows left. The lines go as three words,
  // not as Lines: this is where the count spends its time. The last two
  // rows are counted without placing their queens: each free square a of
  // the first leaves the free squares b of the second but those on its
  // column and its two diagonals, so the pairs are |A| |B| less the pairs
  // with b on a's column, one diagonal or the other: |A & B|, |A << 1 & B|
  // and |A >> 1 & B|.
  NONATTACK_COUNTS_BITS static std::uint64_t onEveryRow(int rows, Row columns, Row left,
                                                        Row right) {
    const Row free = kFull & ~(columns | left | right);
    if (rows <= 2) {
      if (rows == 1) {
        return static_cast<std::uint64_t>(queensIn(free));
      }
      const Row last = kFull & ~(columns | left << 1 | right >> 1);
      return static_cast<std::uint64_t>(queensIn(free) * queensIn(last) - queensIn(free & last) -
                                        queensIn(free << 1 & last) - queensIn(free >> 1 & last));
    }
    std::uint64_t total = 0;
    for (Row rest = free; rest != 0;) {
      const Row queen = rest & (~rest + 1);
      rest ^= queen;
      total += onEveryRow(rows - 1, columns | queen, (left | queen) << 1, (right | queen) >> 1);
    }
    return total;
  }

  // `left` queens on the `rows` rows left, some rows empty while the rows
  // outnumber the queens.
  NONATTACK_COUNTS_BITS static std::uint64_t onRows(int rows, Lines lines, int left) {
    if (left == rows) {
      return onEveryRow(rows, lines.columns, lines.left, lines.right);
    }
    if (left == 1) {
      std::uint64_t total = 0;
      for (; rows > 0; --rows, lines = lines.below()) {
        total += static_cast<std::uint64_t>(queensIn(lines.free()));
      }
      return total;
    }
    std::uint64_t total = onRows(rows - 1, lines.below(), left);
    for (Row free = lines.free(); free != 0;) {
      const Row queen = free & (~free + 1);
      free ^= queen;
      total += onRows(rows - 1, lines.belowQueen(queen), left - 1);
    }
    return total;
  }

  // Adds every arrangement that adds queens to `placed` ones on the `rows`
  // rows left to the counts by number of queens. (Kept out of line: inlined
  // into its caller, the compiler cannot see that it stays within the
  // counts.)
  [[gnu::noinline]] NONATTACK_COUNTS_BITS static void everyOnRows(
      int rows, Lines lines, int placed, std::vector<std::uint64_t>& counts) {
    for (; rows > 0; --rows, lines = lines.below()) {
      Row free = lines.free();
      counts[placed + 1] += static_cast<std::uint64_t>(queensIn(free));
      while (rows > 1 && free != 0) {
        const Row queen = free & (~free + 1);
        free ^= queen;
        everyOnRows(rows - 1, lines.belowQueen(queen), placed + 1, counts);
      }
    }
  }

  // What a thread takes on: the rows left below the second queen, the lines
  // of both queens, and how many times the part counts.
  struct Branch {
    int rows;
    Lines lines;
    std::uint64_t times;
  };

  // The arrangements' first two queens, the top one in the left half.
  static std::vector<Branch> branches(int boardRows, int pieces) {
    std::vector<Branch> found;
    for (int top = 0; top < boardRows; ++top) {
      for (int column = 0; 2 * column < kColumns; ++column) {
        const std::uint64_t times = 2 * column + 1 == kColumns ? 1 : 2;
        Lines lines = Lines{0, 0, 0}.belowQueen(Row{1} << column);
        for (int second = top + 1; second < boardRows; ++second, lines = lines.below()) {
          for (Row free = lines.free(); free != 0;) {
            const Row queen = free & (~free + 1);
            free ^= queen;
            const int rows = boardRows - 1 - second;
            if (pieces == 0 || rows >= pieces - 2) {
              found.push_back({rows, lines.belowQueen(queen), times});
            }
          }
        }
      }
    }
    return found;
  }

  static std::uint64_t count(int boardRows, int pieces, const Counting& how) {
    if (pieces < 1 || pieces > std::min(boardRows, kColumns)) {
      return 0;
    }
    if (pieces == 1) {
      return static_cast<std::uint64_t>(boardRows) * kColumns;
    }
    return shareBranches(branches(boardRows, pieces), 1, how,
                         [&](const Branch& branch, std::vector<std::uint64_t>& total) {
                           const std::uint64_t found =
                               pieces == 2 ? 1 : onRows(branch.rows, branch.lines, pieces - 2);
                           total[0] += found * branch.times;
                           return found * branch.times;
                         })[0];
  }

  static std::vector<std::uint64_t> every(int boardRows, const Counting& how) {
    const auto most = static_cast<std::size_t>(std::min(boardRows, kColumns));
    std::vector<std::uint64_t> counts =
        shareBranches(branches(boardRows, 0), most + 2, how,
                      [&](const Branch& branch, std::vector<std::uint64_t>& total) {
                        std::vector<std::uint64_t> mine(most + 2);
                        mine[2] = 1;
                        everyOnRows(branch.rows, branch.lines, 2, mine);
                        std::uint64_t found = 0;
                        for (std::size_t k = 0; k < mine.size(); ++k) {
                          total[k] += mine[k] * branch.times;
                          found += mine[k] * branch.times;
                        }
                        return found;
                      });
    counts[0] = 1;
    counts[1] = static_cast<std::uint64_t>(boardRows) * kColumns;
    while (counts.size() > 1 && counts.back() == 0) {
      counts.pop_back();
    }
    return counts;
  }
};

// Calls work(count) with the count built for the board's width.
template <typename Work>
auto onWidth(int columns, const Work& work) {
  switch (columns) {
    case 1: return work(QueensOnRows<1>());
    case 2: return work(QueensOnRows<2>());
    case 3: return work(QueensOnRows<3>());
    case 4: return work(QueensOnRows<4>());
    case 5: return work(QueensOnRows<5>());
    case 6: return work(QueensOnRows<6>());
    case 7: return work(QueensOnRows<7>());
    case 8: return work(QueensOnRows<8>());
    case 9: return work(QueensOnRows<9>());
    case 10: return work(QueensOnRows<10>());
    case 11: return work(QueensOnRows<11>());
    case 12: return work(QueensOnRows<12>());
    case 13: return work(QueensOnRows<13>());
    case 14: return work(QueensOnRows<14>());
    case 15: return work(QueensOnRows<15>());
    default: return work(QueensOnRows<16>());
  }
}

}  // namespace

std::uint64_t queensByRows(int rows, int columns, int pieces, const Counting& how) {
  return onWidth(columns, [&](auto width) { return width.count(rows, pieces, how); });
}

std::vector<std::uint64_t> everyQueenByRows(int rows, int columns, const Counting& how) {
  return onWidth(columns, [&](auto width) { return width.every(rows, how); });
}

}  // namespace engine
