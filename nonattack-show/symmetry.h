#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "arrangement_file.h"

// An arrangement as a set of cells, one bit a cell row by row, followed by
// the bit planes of its pieces' kinds in the same layout: what classes of
// arrangements are told apart by. A file of one kind has no kinds, and its
// planes are all 0.
constexpr std::size_t kKeyWords = 4;  // of a set of cells
static_assert(Arrangement::kLargestSide * Arrangement::kLargestSide <=
                  64 * static_cast<int>(kKeyWords),
              "a set of cells is held in kKeyWords words");
using ClassKey = std::array<std::uint64_t, kKeyWords*(1 + Arrangement::kKindBits)>;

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
