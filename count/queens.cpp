// Choosing the way to count: row by row where the walk is short, by joining
// halves for a piece on every row of a large square board, by colours for
// many pieces on a large board.
#include "queens.h"

#include <algorithm>

namespace queens {

std::optional<Tally> count(const AttackTable& table, int pieces, const Counting& how) {
  const std::optional<Board> board = Board::read(table);
  if (!board) {
    return std::nullopt;
  }
  const int largest = std::min(board->rows(), board->columns());
  if (pieces < 0 || pieces > largest) {
    return Tally{0};
  }
  if (pieces == largest && board->rows() == board->columns() && largest >= 12) {
    return joined(*board, how);
  }
  if (board->cells() >= 144 && pieces >= 6) {
    return byColours(*board, pieces, pieces, how)[static_cast<std::size_t>(pieces)];
  }
  return Tally{byRows(*board, pieces, how)};
}

std::optional<std::vector<Tally>> every(const AttackTable& table, const Counting& how) {
  const std::optional<Board> board = Board::read(table);
  if (!board) {
    return std::nullopt;
  }
  if (board->cells() >= 121) {
    std::vector<Tally> counts =
        byColours(*board, 0, std::min(board->rows(), board->columns()), how);
    while (counts.size() > 1 && counts.back() == 0) {
      counts.pop_back();
    }
    return counts;
  }
  const std::vector<std::uint64_t> counts = everyByRows(*board, how);
  return std::vector<Tally>(counts.begin(), counts.end());
}

}  // namespace queens
