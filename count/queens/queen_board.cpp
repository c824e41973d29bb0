// Reading the board off an attack table: from each cell, the piece must
// attack the other cells of its row, its column and its two diagonals, and
// nothing else. The table is read a row of cells at a time.
#include <cstdlib>

#include "queens.h"

namespace queens {

std::optional<Board> Board::ofSize(int rows, int columns) {
  if (rows < 1 || columns < 1 || rows > kMostSide || columns > kMostSide) {
    return std::nullopt;
  }
  return Board(rows, columns);
}

std::optional<Board> Board::read(const AttackTable& table) {
  const int height = table.rows();
  const int width = table.columns();
  const std::optional<Board> shaped = ofSize(height, width);
  if (!shaped) {
    return std::nullopt;
  }
  const Board board = *shaped;
  const Row wholeRow = board.full();
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const AttackTable::Set attacked = table.from(row * width + column);
      const Row queen = Row{1} << column;
      for (int y = 0; y < height; ++y) {
        // The cells of row y that a queen attacks, and those the table holds.
        const int apart = std::abs(y - row);
        const Row lines =
            wholeRow & (apart == 0 ? ~queen : queen | queen << apart | queen >> apart);
        const int first = y * width;
        const auto word = static_cast<std::size_t>(first / 64);
        const int shift = first % 64;
        std::uint64_t held = attacked[word] >> shift;
        if (shift + width > 64) {
          held |= attacked[word + 1] << (64 - shift);
        }
        if ((static_cast<Row>(held) & wholeRow) != lines) {
          return std::nullopt;
        }
      }
    }
  }
  return board;
}

}  // namespace queens
