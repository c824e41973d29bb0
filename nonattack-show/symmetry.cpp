#include "symmetry.h"

#include <algorithm>

namespace {

// Where cell (row, column) of a board of `rows` by `columns` goes under a
// symmetry: one of the four turns, each with or without a mirror across the
// vertical. A board that is not square has the half turn and the two
// mirrors (0, 2, 4 and 6) alone.
std::pair<int, int> image(int row, int column, int rows, int columns, int symmetry) {
  const int lastRow = rows - 1;
  const int lastColumn = columns - 1;
  if (symmetry >= 4) {
    column = lastColumn - column;
  }
  switch (symmetry % 4) {
    case 1: return {column, lastRow - row};
    case 2: return {lastRow - row, lastColumn - column};
    case 3: return {lastColumn - column, row};
    default: return {row, column};
  }
}

}  // namespace

CellSet classKey(const Arrangement& arrangement) {
  const int rows = arrangement.rows;
  const int columns = arrangement.columns;
  const int step = rows == columns ? 1 : 2;  // the quarter turns need a square
  std::array<CellSet, 8> images{};
  for (int row = 0; row < rows; ++row) {
    for (std::uint32_t bits = arrangement.cells.at(static_cast<std::size_t>(row)); bits != 0;
         bits &= bits - 1) {
      const int column = __builtin_ctz(bits);
      for (int symmetry = 0; symmetry < 8; symmetry += step) {
        const auto [r, c] = image(row, column, rows, columns, symmetry);
        const int cell = r * columns + c;
        images.at(static_cast<std::size_t>(symmetry)).at(static_cast<std::size_t>(cell / 64)) |=
            std::uint64_t{1} << (cell % 64);
      }
    }
  }
  if (step == 2) {
    for (std::size_t symmetry = 1; symmetry < 8; symmetry += 2) {
      images.at(symmetry) = images.at(0);  // a symmetry of the square alone: left out
    }
  }
  return *std::min_element(images.begin(), images.end());
}
