/*
 * Works out a board's symmetries as permutations of its cells and splits a permutation into
 * orbits. The steps chain: symmetriesOf lists what the board's shape allows, cellImages turns one
 * of these into a table from cell to image, and orbitsOf follows such a table round its cycles.
 */
#include "symmetries.h"

#include <algorithm>
#include <stdexcept>

std::vector<Symmetry> symmetriesOf(int rows, int columns) {
  if (rows == columns) {
    return {Symmetry::Identity,         Symmetry::QuarterTurn,       Symmetry::HalfTurn,
            Symmetry::ThreeQuarterTurn, Symmetry::MirrorRows,        Symmetry::MirrorColumns,
            Symmetry::MirrorDiagonal,   Symmetry::MirrorAntiDiagonal};
  }
  return {Symmetry::Identity, Symmetry::HalfTurn, Symmetry::MirrorRows, Symmetry::MirrorColumns};
}

// The result is indexed by the cell moved and holds where it lands: on a 3x3 board the quarter
// turn takes cell 1, at (0, 1), to 1 * 3 + 2 = 5.
std::vector<int> cellImages(Symmetry symmetry, int rows, int columns) {
  const bool square = rows == columns;
  const int R = rows - 1;
  const int C = columns - 1;
  std::vector<int> images(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      int to = 0;  // a square's turns and diagonal mirrors: rows == columns
      switch (symmetry) {
        case Symmetry::Identity: to = r * columns + c; break;
        case Symmetry::QuarterTurn: to = c * columns + (R - r); break;
        case Symmetry::HalfTurn: to = (R - r) * columns + (C - c); break;
        case Symmetry::ThreeQuarterTurn: to = (C - c) * columns + r; break;
        case Symmetry::MirrorRows: to = (R - r) * columns + c; break;
        case Symmetry::MirrorColumns: to = r * columns + (C - c); break;
        case Symmetry::MirrorDiagonal: to = c * columns + r; break;
        case Symmetry::MirrorAntiDiagonal: to = (C - c) * columns + (R - r); break;
      }
      const int from = r * columns + c;
      images[static_cast<std::size_t>(from)] = to;
    }
  }
  // On a 2x3 board the loop has stored meaningless images by now, but none was used as an index,
  // and the throw drops them.
  const bool needsSquare =
      symmetry == Symmetry::QuarterTurn || symmetry == Symmetry::ThreeQuarterTurn ||
      symmetry == Symmetry::MirrorDiagonal || symmetry == Symmetry::MirrorAntiDiagonal;
  if (needsSquare && !square) {
    throw std::invalid_argument("a board that is not square has no such symmetry");
  }
  return images;
}

// `images` must be a permutation of 0 to size - 1: each walk then closes on the cell it began
// from. The half turn of a 2x2 board, {3, 2, 1, 0}, gives {0, 3} and {1, 2}.
std::vector<std::vector<int>> orbitsOf(const std::vector<int>& images) {
  std::vector<std::vector<int>> orbits;
  std::vector<bool> seen(images.size());
  for (std::size_t first = 0; first < images.size(); ++first) {
    if (seen[first]) {
      continue;
    }
    std::vector<int> orbit;
    for (std::size_t cell = first; !seen[cell]; cell = static_cast<std::size_t>(images[cell])) {
      seen[cell] = true;
      orbit.push_back(static_cast<int>(cell));
    }
    // The walk collects cells in cycle order, 0, 1, 3, 2 for a 2x2 quarter turn.
    std::sort(orbit.begin(), orbit.end());
    orbits.push_back(orbit);
  }
  return orbits;
}

const char* symmetryName(Symmetry symmetry) {
  switch (symmetry) {
    case Symmetry::Identity: return "identity";
    case Symmetry::QuarterTurn: return "quarter turn";
    case Symmetry::HalfTurn: return "half turn";
    case Symmetry::ThreeQuarterTurn: return "three-quarter turn";
    case Symmetry::MirrorRows: return "mirror of the rows";
    case Symmetry::MirrorColumns: return "mirror of the columns";
    case Symmetry::MirrorDiagonal: return "diagonal mirror";
    case Symmetry::MirrorAntiDiagonal: return "anti-diagonal mirror";
  }
  return "";
}
