// Choosing the way to count, by rough costs read off the board's shape.
#include "queens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "queens_ways.h"

namespace queens {
namespace {

// Times in nanoseconds that the ways take, roughly, as measured: they need
// only be right within a few times where two ways come close, and where
// they do the walk row by row, which starts at once, is preferred. It takes
// about one for each arrangement of one piece fewer than it counts, and two
// for each arrangement where it counts every number. By colours, the
// transforms take about a third of one for each of their (rows + columns)
// 2^(rows + columns) steps, after some milliseconds to start, and half of
// one where their sums take 64 bits. Joining halves pays for a piece on
// every row of a square board from 10 rows up.
class Costs {
 public:
  explicit Costs(const Board& board) : board_(board) {
    // The chance that two cells in other rows and columns are apart on the
    // diagonals, from the cells each one's diagonals hold.
    const int rows = board.rows();
    const int columns = board.columns();
    if (rows > 1 && columns > 1) {
      double slanted = 0;
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
          slanted += std::min(row, column) + std::min(rows - 1 - row, columns - 1 - column) +
                     std::min(row, columns - 1 - column) + std::min(rows - 1 - row, column);
        }
      }
      apart_ = 1 - slanted / board.cells() / ((rows - 1) * (columns - 1));
    }
  }

  // The arrangements of `pieces`, estimated as those of as many castles
  // (in other rows and columns) with each pair apart on the diagonals by
  // chance; as the pieces come to fill the rows, their diagonals meet more
  // often than by chance, by a factor fitted to the counts of square boards.
  double arrangements(int pieces) const {
    double castles = 1;
    for (int k = 0; k < pieces; ++k) {
      castles *= static_cast<double>(board_.rows() - k) * (board_.columns() - k) / (k + 1);
    }
    const double most = std::min(board_.rows(), board_.columns());
    return castles * std::pow(apart_, pieces * (pieces - 1) / 2.0) *
           std::exp(-0.22 * most * std::pow(pieces / most, 4.3));
  }

  double byRows(int pieces) const { return 1.2 * arrangements(pieces - 1); }
  double everyByRows() const {
    double total = 0;
    for (int pieces = 1; pieces <= std::min(board_.rows(), board_.columns()); ++pieces) {
      total += 2.2 * arrangements(pieces);
    }
    return total;
  }
  double byColours() const {
    if (!colourSumsFit(board_)) {
      return std::numeric_limits<double>::infinity();
    }
    const int bits = board_.rows() + board_.columns();
    const double step =
        board_.rows() <= kMostNarrowSums && board_.columns() <= kMostNarrowSums ? 0.3 : 0.5;
    return 1.5e7 + step * bits * std::ldexp(1.0, bits);
  }
  bool joins(int pieces) const {
    return board_.rows() == board_.columns() && pieces == board_.rows() && pieces >= 10;
  }

 private:
  const Board& board_;
  double apart_ = 1;
};

// The same count made whole, by a way that has no units to share out.
Counting wholeOf(const Counting& how) {
  Counting whole = how;
  whole.part = Part();
  return whole;
}

}  // namespace

Counted<Tally> count(const Board& board, int pieces, const Counting& how) {
  if (pieces < 0 || pieces > std::min(board.rows(), board.columns())) {
    return Tally{0};
  }
  const Costs costs(board);
  if (costs.joins(pieces)) {
    return joined(board, how);
  }
  if (costs.byColours() < costs.byRows(pieces)) {
    const Counted<std::vector<Tally>> counts = byColours(board, pieces, pieces, how);
    Counted<Tally> found;
    if (counts) {
      found = (*counts)[static_cast<std::size_t>(pieces)];
    }
    found.memoryNeeded = counts.memoryNeeded;
    found.memoryAllowed = counts.memoryAllowed;
    return found;
  }
  if (!how.part.first()) {
    return Tally{0};
  }
  return Tally{byRows(board, pieces, wholeOf(how))};
}

Counted<Tally> count(const AttackTable& table, int pieces, const Counting& how) {
  const std::optional<Board> board = Board::read(table);
  if (!board) {
    return {};
  }
  return count(*board, pieces, how);
}

Counted<std::vector<Tally>> every(const Board& board, const Counting& how) {
  const int largest = std::min(board.rows(), board.columns());
  const Costs costs(board);
  if (costs.byColours() < costs.everyByRows()) {
    Counted<std::vector<Tally>> counts = byColours(board, 0, largest, how);
    while (counts && counts->size() > 1 && counts->back() == 0) {
      counts->pop_back();
    }
    return counts;
  }
  if (!how.part.first()) {
    return std::vector<Tally>(static_cast<std::size_t>(largest) + 1);
  }
  const std::vector<std::uint64_t> counts = everyByRows(board, wholeOf(how));
  return std::vector<Tally>(counts.begin(), counts.end());
}

Counted<std::vector<Tally>> every(const AttackTable& table, const Counting& how) {
  const std::optional<Board> board = Board::read(table);
  if (!board) {
    return {};
  }
  return every(*board, how);
}

}  // namespace queens
