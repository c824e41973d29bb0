#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "arrangement_file.h"

// An arrangement as a set of cells, one bit a cell row by row in as many
// words as the board's cells take, followed, where the file names kinds, by
// the bit planes of its pieces' kinds in the same layout: what classes of
// arrangements are told apart by.
using ClassKey = std::vector<std::uint64_t>;

// The first, in the order of their cell sets, of the images of the
// arrangement under the symmetries of its board (symmetriesOf()): eight of a
// square board, four of another. Each symmetry keeps every piece's moves,
// so arrangements with the same key are the same arrangement seen from
// another side of the board: the same kind of piece on each cell, too.
ClassKey classKey(const Arrangement& arrangement);

struct ClassKeyHash {
  std::size_t operator()(const ClassKey& cells) const {
    std::size_t hash = 0;
    for (const std::uint64_t word : cells) {
      hash = hash * 0x9e3779b97f4a7c15U + std::hash<std::uint64_t>()(word);
    }
    return hash;
  }
};
