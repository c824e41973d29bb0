#include "symmetry.h"

#include <algorithm>

namespace {

// Where cell (row, column) of a board of `side` goes under a symmetry: one
// of the four turns, each with or without a mirror across the vertical.
std::pair<int, int> image(int row, int column, int side, int symmetry) {
  const int last = side - 1;
  if (symmetry >= 4) {
    column = last - column;
  }
  switch (symmetry % 4) {
    case 1: return {column, last - row};
    case 2: return {last - row, last - column};
    case 3: return {last - column, row};
    default: return {row, column};
  }
}

}  // namespace

CellSet classKey(const Arrangement& arrangement) {
  const int side = arrangement.side;
  std::array<CellSet, 8> images{};
  for (int row = 0; row < side; ++row) {
    for (std::uint32_t bits = arrangement.rows.at(static_cast<std::size_t>(row)); bits != 0;
         bits &= bits - 1) {
      const int column = __builtin_ctz(bits);
      for (int symmetry = 0; symmetry < 8; ++symmetry) {
        const auto [r, c] = image(row, column, side, symmetry);
        const int cell = r * side + c;
        images.at(static_cast<std::size_t>(symmetry)).at(static_cast<std::size_t>(cell / 64)) |=
            std::uint64_t{1} << (cell % 64);
      }
    }
  }
  return *std::min_element(images.begin(), images.end());
}
