// Queens counted row by row. No two queens share a row, so an arrangement is
// a choice of rows and of a column in each, and what the queens above leave
// free in a row is three masks: their columns, and their two diagonals, each
// shifted one column per row down. The board's mirror image keeps queens
// apart, so only arrangements whose top queen stands in the left half are
// counted, twice, and those with it in the middle column once.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "count.h"

inline namespace NONATTACK_CORE {
namespace {

using Row = std::uint32_t;  // a bit per column
constexpr Row kFull = (Row{1} << N) - 1;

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

// The queens a row holds, from a table of bytes: a processor may lack the
// instruction that counts bits, and the library's stand-in is slower.
constexpr std::array<std::uint8_t, 256> bitsInBytes() {
  std::array<std::uint8_t, 256> bits{};
  for (std::size_t k = 1; k < bits.size(); ++k) {
    bits.at(k) = static_cast<std::uint8_t>(bits.at(k / 2) + k % 2);
  }
  return bits;
}
constexpr std::array<std::uint8_t, 256> kBitsIn = bitsInBytes();

int queensIn(Row row) {
  static_assert(N <= 16, "a row is two bytes at most");
  return kBitsIn[row & 0xffU] + kBitsIn[row >> 8];
}

// A queen on each of the `rows` rows left. The lines go as three words, not
// as Lines: this is where the count spends its time. The last two rows are
// counted without placing their queens: each free square a of the first
// leaves the free squares b of the second but those on its column and its
// two diagonals, so the pairs are |A| |B| less the pairs with b on a's
// column, one diagonal or the other: |A & B|, |A << 1 & B| and |A >> 1 & B|.
std::uint64_t onEveryRow(int rows, Row columns, Row left, Row right) {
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

std::uint64_t onEveryRow(int rows, Lines lines) {
  return onEveryRow(rows, lines.columns, lines.left, lines.right);
}

// `left` queens on the `rows` rows left, some rows empty while the rows
// outnumber the queens.
std::uint64_t onRows(int rows, Lines lines, int left) {
  if (left == rows) {
    return onEveryRow(rows, lines);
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
// into its caller, the compiler cannot see that it stays within the counts.)
[[gnu::noinline]] void everyOnRows(int rows, Lines lines, int placed,
                                   std::vector<std::uint64_t>& counts) {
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
std::vector<Branch> branches(int pieces) {
  std::vector<Branch> found;
  for (int top = 0; top < N; ++top) {
    for (int column = 0; 2 * column < N; ++column) {
      const std::uint64_t times = 2 * column + 1 == N ? 1 : 2;
      Lines lines = Lines{0, 0, 0}.belowQueen(Row{1} << column);
      for (int second = top + 1; second < N; ++second, lines = lines.below()) {
        for (Row free = lines.free(); free != 0;) {
          const Row queen = free & (~free + 1);
          free ^= queen;
          const int rows = N - 1 - second;
          if (pieces == 0 || rows >= pieces - 2) {
            found.push_back({rows, lines.belowQueen(queen), times});
          }
        }
      }
    }
  }
  return found;
}

}  // namespace

std::uint64_t queensByRows(int pieces, const Counting& how) {
  if (pieces < 1 || pieces > N) {
    return 0;
  }
  if (pieces == 1) {
    return CELLS;
  }
  return shareBranches(
      branches(pieces), 1, how, [&](const Branch& branch, std::vector<std::uint64_t>& total) {
        const std::uint64_t found = pieces == 2 ? 1 : onRows(branch.rows, branch.lines, pieces - 2);
        total[0] += found * branch.times;
        return found * branch.times;
      })[0];
}

std::vector<std::uint64_t> everyQueenByRows(const Counting& how) {
  std::vector<std::uint64_t> counts = shareBranches(
      branches(0), N + 2, how, [&](const Branch& branch, std::vector<std::uint64_t>& total) {
        std::vector<std::uint64_t> mine(N + 2);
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
  counts[1] = CELLS;
  while (counts.size() > 1 && counts.back() == 0) {
    counts.pop_back();
  }
  return counts;
}

}  // namespace NONATTACK_CORE
