// Queens counted row by row, each in a row below the one before. What the
// queens above leave free in a row is three masks: their columns, and their
// diagonals going down to either side, each shifted one column per row
// down. The board's mirror image keeps queens apart, so only arrangements
// whose top queen stands in the left half are counted, twice, and those
// with it in the middle column once.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "queen_bits.h"
#include "queens.h"

namespace queens {
namespace {

using Row = Board::Row;

// The columns of the pieces above a row, and their diagonals as they cross
// it, going down to higher columns and to lower ones.
struct Lines {
  Row columns;
  Row higher;
  Row lower;
};

// What a thread takes on: the rows left below the top two pieces, their
// lines, and how many times the part counts.
struct Branch {
  int rows;
  Lines lines;
  std::uint64_t times;
};

class RowWalk {
 public:
  explicit RowWalk(const Board& board)
      : full_(board.full()), rows_(board.rows()), columns_(board.columns()) {}

  Row free(const Lines& lines) const {
    return full_ & ~(lines.columns | lines.higher | lines.lower);
  }
  static Lines below(const Lines& lines) {
    return {lines.columns, lines.higher << 1, lines.lower >> 1};
  }
  static Lines belowPiece(const Lines& lines, Row piece) {
    return {lines.columns | piece, (lines.higher | piece) << 1, (lines.lower | piece) >> 1};
  }

  // A piece on each of the `rows` rows left. The lines go as three words,
  // not as Lines: this is where the count spends its time. The last two rows
  // are counted without placing their pieces: each free cell a of the first
  // leaves the free cells b of the second but those on its column and its
  // two diagonals, so the pairs are |A| |B| less |A & B|, |A << 1 & B| and
  // |A >> 1 & B|.
  NONATTACK_COUNTS_BITS std::uint64_t onEveryRow(int rows, Row columns, Row higher,
                                                 Row lower) const {
    const Row open = full_ & ~(columns | higher | lower);
    if (rows <= 2) {
      if (rows <= 1) {
        return rows == 0 ? 1 : static_cast<std::uint64_t>(cellsIn(open));
      }
      const Row last = full_ & ~(columns | higher << 1 | lower >> 1);
      return static_cast<std::uint64_t>(cellsIn(open) * cellsIn(last) - cellsIn(open & last) -
                                        cellsIn(open << 1 & last) - cellsIn(open >> 1 & last));
    }
    std::uint64_t total = 0;
    for (Row rest = open; rest != 0;) {
      const Row piece = rest & (~rest + 1);
      rest ^= piece;
      total += onEveryRow(rows - 1, columns | piece, (higher | piece) << 1, (lower | piece) >> 1);
    }
    return total;
  }

  // `pieces` pieces on the `rows` rows left, some rows empty while the rows
  // outnumber the pieces.
  NONATTACK_COUNTS_BITS std::uint64_t onRows(int rows, Lines lines, int pieces) const {
    if (pieces == rows) {
      return onEveryRow(rows, lines.columns, lines.higher, lines.lower);
    }
    if (pieces <= 1) {
      if (pieces == 0) {
        return 1;
      }
      std::uint64_t total = 0;
      for (; rows > 0; --rows, lines = below(lines)) {
        total += static_cast<std::uint64_t>(cellsIn(free(lines)));
      }
      return total;
    }
    std::uint64_t total = onRows(rows - 1, below(lines), pieces);
    for (Row rest = free(lines); rest != 0;) {
      const Row piece = rest & (~rest + 1);
      rest ^= piece;
      total += onRows(rows - 1, belowPiece(lines, piece), pieces - 1);
    }
    return total;
  }

  // Adds every arrangement that adds pieces to `placed` ones on the `rows`
  // rows left to the counts by number of pieces. (Out of line, as every
  // function built twice is: inlined into its caller, the compiler could not
  // see that it stays within the counts.)
  NONATTACK_COUNTS_BITS void everyOnRows(int rows, Lines lines, int placed,
                                         std::vector<std::uint64_t>& counts) const {
    for (; rows > 0; --rows, lines = below(lines)) {
      Row rest = free(lines);
      counts[placed + 1] += static_cast<std::uint64_t>(cellsIn(rest));
      while (rows > 1 && rest != 0) {
        const Row piece = rest & (~rest + 1);
        rest ^= piece;
        everyOnRows(rows - 1, belowPiece(lines, piece), placed + 1, counts);
      }
    }
  }

  // The arrangements' top two pieces, the top one in the left half, where
  // the rows below the second can still take the `pieces` wanted in all
  // (any number for 0).
  std::vector<Branch> branches(int pieces) const {
    std::vector<Branch> found;
    for (int top = 0; top < rows_; ++top) {
      for (int column = 0; 2 * column < columns_; ++column) {
        const std::uint64_t times = 2 * column + 1 == columns_ ? 1 : 2;
        Lines lines = belowPiece({0, 0, 0}, Row{1} << column);
        for (int second = top + 1; second < rows_; ++second, lines = below(lines)) {
          const int rows = rows_ - 1 - second;
          if (pieces != 0 && rows < pieces - 2) {
            break;
          }
          for (Row rest = free(lines); rest != 0;) {
            const Row piece = rest & (~rest + 1);
            rest ^= piece;
            found.push_back({rows, belowPiece(lines, piece), times});
          }
        }
      }
    }
    return found;
  }

 private:
  Row full_;
  int rows_;
  int columns_;
};

}  // namespace

std::uint64_t byRows(const Board& board, int pieces, const Counting& how) {
  if (pieces < 0 || pieces > std::min(board.rows(), board.columns())) {
    return 0;
  }
  if (pieces <= 1) {
    return pieces == 0 ? 1 : static_cast<std::uint64_t>(board.cells());
  }
  const RowWalk walk(board);
  return shareBranches(walk.branches(pieces), 1, how,
                       [&](const Branch& branch, std::vector<std::uint64_t>& total) {
                         const std::uint64_t found =
                             branch.times * walk.onRows(branch.rows, branch.lines, pieces - 2);
                         total[0] += found;
                         return found;
                       })[0];
}

std::vector<std::uint64_t> everyByRows(const Board& board, const Counting& how) {
  const RowWalk walk(board);
  const auto size = static_cast<std::size_t>(std::min(board.rows(), board.columns())) + 2;
  std::vector<std::uint64_t> counts = shareBranches(
      walk.branches(0), size, how, [&](const Branch& branch, std::vector<std::uint64_t>& total) {
        std::vector<std::uint64_t> mine(size);
        mine[2] = 1;
        walk.everyOnRows(branch.rows, branch.lines, 2, mine);
        std::uint64_t found = 0;
        for (std::size_t k = 0; k < size; ++k) {
          total[k] += mine[k] * branch.times;
          found += mine[k] * branch.times;
        }
        return found;
      });
  counts[0] = 1;
  counts[1] = static_cast<std::uint64_t>(board.cells());
  while (counts.size() > 1 && counts.back() == 0) {
    counts.pop_back();
  }
  return counts;
}

}  // namespace queens
