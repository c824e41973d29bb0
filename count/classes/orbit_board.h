#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "attack_table.h"
#include "bits.h"
#include "symmetries.h"

// Small operations on the masks of cells: sets of the cells of a board, or
// of its orbits, a bit each, in kWords 64-bit words. The counts are built
// for four words, which hold every board of up to 16 by 16, and for eight
// and sixteen past it.
namespace masks {
template <int kWords>
using MaskOf = std::array<std::uint64_t, kWords>;
using Mask = MaskOf<4>;

template <std::size_t kWords>
bool has(const std::array<std::uint64_t, kWords>& mask, int cell) {
  return ((mask[static_cast<std::size_t>(cell / 64)] >> (cell % 64)) & 1U) != 0;
}
template <std::size_t kWords>
void add(std::array<std::uint64_t, kWords>& mask, int cell) {
  mask[static_cast<std::size_t>(cell / 64)] |= std::uint64_t{1} << (cell % 64);
}
template <std::size_t kWords>
void remove(std::array<std::uint64_t, kWords>& mask, int cell) {
  mask[static_cast<std::size_t>(cell / 64)] &= ~(std::uint64_t{1} << (cell % 64));
}
// The word operations are or-ed together rather than stopped at the first
// that decides: a loop of a few words folds into a few instructions.
template <std::size_t kWords>
bool meet(const std::array<std::uint64_t, kWords>& a, const std::array<std::uint64_t, kWords>& b) {
  std::uint64_t any = 0;
  for (std::size_t w = 0; w < kWords; ++w) {
    any |= a[w] & b[w];
  }
  return any != 0;
}
template <std::size_t kWords>
bool within(const std::array<std::uint64_t, kWords>& part,
            const std::array<std::uint64_t, kWords>& whole) {
  std::uint64_t outside = 0;
  for (std::size_t w = 0; w < kWords; ++w) {
    outside |= part[w] & ~whole[w];
  }
  return outside == 0;
}
template <std::size_t kWords>
std::array<std::uint64_t, kWords> intersection(const std::array<std::uint64_t, kWords>& a,
                                               const std::array<std::uint64_t, kWords>& b) {
  std::array<std::uint64_t, kWords> both{};
  for (std::size_t w = 0; w < kWords; ++w) {
    both[w] = a[w] & b[w];
  }
  return both;
}
template <std::size_t kWords>
std::array<std::uint64_t, kWords> without(const std::array<std::uint64_t, kWords>& a,
                                          const std::array<std::uint64_t, kWords>& b) {
  std::array<std::uint64_t, kWords> left{};
  for (std::size_t w = 0; w < kWords; ++w) {
    left[w] = a[w] & ~b[w];
  }
  return left;
}
template <std::size_t kWords>
bool empty(const std::array<std::uint64_t, kWords>& mask) {
  std::uint64_t any = 0;
  for (const std::uint64_t word : mask) {
    any |= word;  // cppcheck-suppress useStlAlgorithm ; see above
  }
  return any == 0;
}
// The lowest cell of a mask that is not empty.
template <std::size_t kWords>
int first(const std::array<std::uint64_t, kWords>& mask) {
  for (int word = 0;; ++word) {
    if (mask[static_cast<std::size_t>(word)] != 0) {
      return word * 64 + __builtin_ctzll(mask[static_cast<std::size_t>(word)]);
    }
  }
}
template <std::size_t kWords>
int size(const std::array<std::uint64_t, kWords>& mask) {
  int count = 0;
  for (const std::uint64_t word : mask) {
    count += bitsIn(word);  // cppcheck-suppress useStlAlgorithm ; see above
  }
  return count;
}
}  // namespace masks

// A board seen through one of its symmetries: an arrangement that the
// symmetry leaves unchanged is a union of orbits of cells, so the orbits are
// what the counts of such arrangements place. An orbit may hold pieces only
// where none of its cells attacks another; two orbits go together only where
// no cell of one attacks a cell of the other, either way. Its masks take
// kWords words, for a board of at most 64 * kWords cells.
template <int kWords>
class OrbitBoardOf {
 public:
  using Mask = masks::MaskOf<kWords>;
  static constexpr int kMostCells = 64 * kWords;

  OrbitBoardOf(const AttackTable& table, Symmetry symmetry)
      : rows_(table.rows()),
        columns_(table.columns()),
        orbitOf_(static_cast<std::size_t>(table.cells()), -1),
        touched_(static_cast<std::size_t>(table.cells())) {
    assert(table.cells() <= kMostCells && "the masks hold the board");
    // Attacks taken both ways, for a table need not be symmetric.
    for (int a = 0; a < table.cells(); ++a) {
      const AttackTable::Set from = table.from(a);
      for (std::size_t w = 0; w < from.size(); ++w) {
        touched_[static_cast<std::size_t>(a)][w] |= from[w];
        for (std::uint64_t bits = from[w]; bits != 0; bits &= bits - 1) {
          const int b = static_cast<int>(w) * 64 + __builtin_ctzll(bits);
          masks::add(touched_[static_cast<std::size_t>(b)], a);
        }
      }
    }
    for (const std::vector<int>& orbit : orbitsOf(cellImages(symmetry, rows_, columns_))) {
      Mask mask{};
      Mask closed{};
      for (const int cell : orbit) {
        masks::add(mask, cell);
        for (std::size_t w = 0; w < closed.size(); ++w) {
          closed[w] |= touched_[static_cast<std::size_t>(cell)][w];
        }
      }
      if (masks::meet(mask, closed)) {
        continue;  // two of its cells attack each other
      }
      for (std::size_t w = 0; w < closed.size(); ++w) {
        closed[w] |= mask[w];
      }
      for (const int cell : orbit) {
        orbitOf_[static_cast<std::size_t>(cell)] = static_cast<int>(cells_.size());
      }
      cells_.push_back(orbit);
      masks_.push_back(mask);
      closed_.push_back(closed);
    }
  }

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
  bool clash(int a, int b) const { return masks::meet(closedBy(a), maskOf(b)); }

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

// The boards of every core's size.
using OrbitBoard = OrbitBoardOf<4>;

// The words of the masks that a board of `cells` cells takes, of those the
// counts are built for: calls work(std::integral_constant<int, kWords>{}).
template <typename Work>
auto onMaskWordsFor(int cells, Work&& work) {
  if (cells <= OrbitBoardOf<4>::kMostCells) {
    return work(std::integral_constant<int, 4>{});
  }
  if (cells <= OrbitBoardOf<8>::kMostCells) {
    return work(std::integral_constant<int, 8>{});
  }
  return work(std::integral_constant<int, 16>{});
}
