#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "attack_table.h"
#include "bits.h"
#include "symmetries.h"

// Small operations on the masks of cells: sets of the cells of a board of
// up to 256 cells (16 by 16), or of its orbits, a bit each.
namespace masks {
using Mask = std::array<std::uint64_t, 4>;
constexpr int kMostCells = 64 * static_cast<int>(std::tuple_size<Mask>::value);
inline bool has(const Mask& mask, int cell) {
  return ((mask[static_cast<std::size_t>(cell / 64)] >> (cell % 64)) & 1U) != 0;
}
inline void add(Mask& mask, int cell) {
  mask[static_cast<std::size_t>(cell / 64)] |= std::uint64_t{1} << (cell % 64);
}
inline bool meet(const Mask& a, const Mask& b) {
  return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
}
inline bool within(const Mask& part, const Mask& whole) {
  return ((part[0] & ~whole[0]) | (part[1] & ~whole[1]) | (part[2] & ~whole[2]) |
          (part[3] & ~whole[3])) == 0;
}
inline Mask without(const Mask& a, const Mask& b) {
  return {a[0] & ~b[0], a[1] & ~b[1], a[2] & ~b[2], a[3] & ~b[3]};
}
inline bool empty(const Mask& mask) {
  return (mask[0] | mask[1] | mask[2] | mask[3]) == 0;
}
// The lowest cell of a mask that is not empty.
inline int first(const Mask& mask) {
  for (int word = 0;; ++word) {
    if (mask[static_cast<std::size_t>(word)] != 0) {
      return word * 64 + __builtin_ctzll(mask[static_cast<std::size_t>(word)]);
    }
  }
}
inline int size(const Mask& mask) {
  return bitsIn(mask[0]) + bitsIn(mask[1]) + bitsIn(mask[2]) + bitsIn(mask[3]);
}
}  // namespace masks

// A board seen through one of its symmetries: an arrangement that the
// symmetry leaves unchanged is a union of orbits of cells, so the orbits are
// what the counts of such arrangements place. An orbit may hold pieces only
// where none of its cells attacks another; two orbits go together only where
// no cell of one attacks a cell of the other, either way.
class OrbitBoard {
 public:
  using Mask = masks::Mask;

  // A board of at most masks::kMostCells cells.
  OrbitBoard(const AttackTable& table, Symmetry symmetry);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cells() const { return rows_ * columns_; }

  // The orbits that may hold pieces, in the order of their first cells.
  int orbits() const { return static_cast<int>(cells_.size()); }
  const std::vector<int>& cellsOf(int orbit) const { return cells_[index(orbit)]; }
  int sizeOf(int orbit) const { return static_cast<int>(cells_[index(orbit)].size()); }
  // The orbit of a cell, or -1 where that orbit may hold no piece.
  int orbitOf(int cell) const { return orbitOf_[static_cast<std::size_t>(cell)]; }

  // The cells of an orbit, and those that any of them attacks or is
  // attacked from: what pieces on the orbit leave closed to others.
  const Mask& maskOf(int orbit) const { return masks_[index(orbit)]; }
  const Mask& closedBy(int orbit) const { return closed_[index(orbit)]; }

  // Whether pieces on the two orbits attack each other (an orbit with
  // itself: always).
  bool clash(int a, int b) const;

  // The cells that a piece on `cell` attacks or is attacked from.
  const Mask& touchedBy(int cell) const { return touched_[static_cast<std::size_t>(cell)]; }

 private:
  static std::size_t index(int orbit) { return static_cast<std::size_t>(orbit); }

  int rows_;
  int columns_;
  std::vector<std::vector<int>> cells_;
  std::vector<int> orbitOf_;
  std::vector<Mask> masks_;
  std::vector<Mask> closed_;
  std::vector<Mask> touched_;
};
