/*
 * Joins each cell's attacks, then unites them over each orbit of the symmetry, keeping the orbits
 * whose cells leave each other alone, numbered in the order they are kept.
 */
#include "orbit_board.h"

#include <cassert>

OrbitBoard::OrbitBoard(const AttackTable& table, Symmetry symmetry)
    : rows_(table.rows()),
      columns_(table.columns()),
      orbitOf_(static_cast<std::size_t>(table.cells()), -1),
      touched_(static_cast<std::size_t>(table.cells())) {
  assert(table.cells() <= masks::kMostCells && "the masks hold the board");
  // Attacks taken both ways, for a table need not be symmetric.
  std::vector<Mask>& touched = touched_;
  for (int a = 0; a < table.cells(); ++a) {
    const AttackTable::Set from = table.from(a);
    for (std::size_t w = 0; w < from.size(); ++w) {
      touched[static_cast<std::size_t>(a)][w] |= from[w];
      for (std::uint64_t bits = from[w]; bits != 0; bits &= bits - 1) {
        // Bit 3 of word 1 is cell 1 * 64 + 3 = 67.
        const int b = static_cast<int>(w) * 64 + __builtin_ctzll(bits);
        masks::add(touched[static_cast<std::size_t>(b)], a);
      }
    }
  }
  for (const std::vector<int>& orbit : orbitsOf(cellImages(symmetry, rows_, columns_))) {
    Mask mask{};
    Mask closed{};
    for (const int cell : orbit) {
      masks::add(mask, cell);
      for (std::size_t w = 0; w < closed.size(); ++w) {
        closed[w] |= touched[static_cast<std::size_t>(cell)][w];
      }
    }
    // Tested before the orbit's own cells join `closed`: after that, every orbit would meet itself
    // and be dropped.
    if (masks::meet(mask, closed)) {
      continue;  // two of its cells attack each other
    }
    for (std::size_t w = 0; w < closed.size(); ++w) {
      closed[w] |= mask[w];
    }
    for (const int cell : orbit) {
      // The size before the push is this orbit's index in all three lists; cells of a dropped
      // orbit keep -1.
      orbitOf_[static_cast<std::size_t>(cell)] = static_cast<int>(cells_.size());
    }
    cells_.push_back(orbit);
    masks_.push_back(mask);
    closed_.push_back(closed);
  }
}

bool OrbitBoard::clash(int a, int b) const {
  // One direction is enough, since `closed` is built from attacks taken both ways.
  return masks::meet(closedBy(a), maskOf(b));
}
