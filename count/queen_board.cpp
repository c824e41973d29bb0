// Reading the board off an attack table: from each cell, the piece must
// attack the other cells of its row, its column and its two diagonals, and
// nothing else.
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
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      AttackTable::Mask lines{};
      const auto mark = [&](int y, int x) {
        const int cell = y * width + x;
        lines.at(static_cast<std::size_t>(cell / 64)) |= std::uint64_t{1} << (cell % 64);
      };
      for (const int down : {-1, 0, 1}) {
        for (const int across : {-1, 0, 1}) {
          for (int y = row + down, x = column + across;
               (down != 0 || across != 0) && y >= 0 && y < height && x >= 0 && x < width;
               y += down, x += across) {
            mark(y, x);
          }
        }
      }
      queen = queen && table.from(row * width + column) == lines;
    }
  }
  if (!queen) {
    return std::nullopt;
  }
  return Board(height, width);
}

}  // namespace queens
