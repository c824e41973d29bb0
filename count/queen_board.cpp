// Reading the board off an attack table: from each cell, the piece must
// attack the other cells of its row and its column, and either those of its
// two diagonals as well (a queen) or none of them (a castle), and nothing
// else.
#include <array>

#include "queens.h"

namespace queens {

std::optional<Board> Board::read(const AttackTable& table) {
  const int height = table.rows();
  const int width = table.columns();
  if (height < 1 || width < 1 || height > 16 || width > 16) {
    return std::nullopt;
  }
  bool queen = true;
  bool castle = true;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      AttackTable::Mask lines{};
      AttackTable::Mask slants{};
      const auto mark = [&](AttackTable::Mask& cells, int y, int x) {
        const int cell = y * width + x;
        cells.at(static_cast<std::size_t>(cell / 64)) |= std::uint64_t{1} << (cell % 64);
      };
      for (int x = 0; x < width; ++x) {
        if (x != column) {
          mark(lines, row, x);
        }
      }
      for (int y = 0; y < height; ++y) {
        if (y != row) {
          mark(lines, y, column);
        }
      }
      for (const int down : {-1, 1}) {
        for (const int across : {-1, 1}) {
          for (int y = row + down, x = column + across; y >= 0 && y < height && x >= 0 && x < width;
               y += down, x += across) {
            mark(slants, y, x);
          }
        }
      }
      const AttackTable::Mask& attacked = table.from(row * width + column);
      AttackTable::Mask both{};
      for (std::size_t k = 0; k < both.size(); ++k) {
        both.at(k) = lines.at(k) | slants.at(k);
      }
      queen = queen && attacked == both;
      castle = castle && attacked == lines;
    }
  }
  if (!queen && !castle) {
    return std::nullopt;
  }
  // Without a pair of cells on a diagonal (a single row or column) the two
  // are one piece, taken to be a queen.
  return Board(height, width, queen);
}

}  // namespace queens
