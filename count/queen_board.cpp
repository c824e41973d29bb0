// Reading the board off an attack table: every pair of cells is on one line
// of the board at most (a row, a column, a diagonal or an antidiagonal), and
// the table must say that a pair attacks exactly where its line is one that
// the piece attacks along.
#include <array>
#include <cstddef>

#include "queens.h"

namespace queens {
namespace {

enum Line : std::size_t { InRow, InColumn, Diagonal, Antidiagonal, Apart };

Line lineOf(int rowA, int columnA, int rowB, int columnB) {
  if (rowA == rowB) {
    return InRow;
  }
  if (columnA == columnB) {
    return InColumn;
  }
  if (rowA - columnA == rowB - columnB) {
    return Diagonal;
  }
  if (rowA + columnA == rowB + columnB) {
    return Antidiagonal;
  }
  return Apart;
}

}  // namespace

std::optional<Board> Board::read(const AttackTable& table) {
  const int height = table.rows();
  const int width = table.columns();
  if (height < 1 || width < 1 || height > 16 || width > 16) {
    return std::nullopt;
  }
  // For each kind of line, whether a pair on such a line was found to
  // attack, and whether one was found not to.
  std::array<bool, Apart + 1> attacking{};
  std::array<bool, Apart + 1> quiet{};
  for (int a = 0; a < table.cells(); ++a) {
    for (int b = 0; b < table.cells(); ++b) {
      if (a != b) {
        const Line line = lineOf(a / width, a % width, b / width, b % width);
        (table.attacks(a, b) ? attacking : quiet).at(line) = true;
      }
    }
  }
  // A kind of line with no pair on it (the rows of a single column) may be
  // taken to be attacked along; the diagonals come both or neither, so that
  // turning the board over keeps the piece the same.
  const bool slanted = !quiet[Diagonal] && !quiet[Antidiagonal];
  if (attacking[Apart] || quiet[InRow] || quiet[InColumn] ||
      (attacking[Diagonal] && quiet[Diagonal]) ||
      (attacking[Antidiagonal] && quiet[Antidiagonal]) ||
      (!slanted && (attacking[Diagonal] || attacking[Antidiagonal]))) {
    return std::nullopt;
  }
  return Board(height, width, slanted);
}

}  // namespace queens
