#pragma once

#include <vector>

// The ways of turning or mirroring a board of rows by columns onto itself,
// as permutations of its cells (numbered row by row from 0).
enum class Symmetry : int {
  Identity,
  QuarterTurn,       // clockwise: (r, c) to (c, rows - 1 - r)
  HalfTurn,          // (r, c) to (rows - 1 - r, columns - 1 - c)
  ThreeQuarterTurn,  // the quarter turn's inverse
  MirrorRows,        // top to bottom: (r, c) to (rows - 1 - r, c)
  MirrorColumns,     // left to right: (r, c) to (r, columns - 1 - c)
  MirrorDiagonal,    // (r, c) to (c, r)
  MirrorAntiDiagonal
};

// The symmetries of the board, the identity first: eight on a square board,
// four on any other (the quarter turns and the diagonal mirrors need a
// square).
std::vector<Symmetry> symmetriesOf(int rows, int columns);

// Where `symmetry` takes each cell; it must be one of the board's.
std::vector<int> cellImages(Symmetry symmetry, int rows, int columns);

// The orbits of a permutation of cells: each the cells one of them passes
// through, in increasing order, and the orbits in the order of their first
// cells.
std::vector<std::vector<int>> orbitsOf(const std::vector<int>& images);

// The symmetry's name, for reports: "half turn", "diagonal mirror", ...
const char* symmetryName(Symmetry symmetry);
