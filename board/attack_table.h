#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board_range.h"

// Which cells a piece attacks from each cell of a board of `rows` by
// `columns` cells, numbered row by row from 0. The programs read it off the
// marking operations of the board's own core, so that an engine that counts
// arrangements in another form never states the rules a second time.
class AttackTable {
 public:
  static constexpr int kMostCells = kLargestCoreSide * kLargestCoreSide;
  // A set of cells, one bit a cell.
  using Mask = std::array<std::uint64_t, kMostCells / 64>;

  // A board on which nothing attacks anything yet.
  AttackTable(int rows, int columns)
      : rows_(rows), columns_(columns), from_(static_cast<std::size_t>(rows * columns)) {}

  // A board on which a piece on cell a attacks cell b where attacks(a, b).
  template <typename Attacks>
  AttackTable(int rows, int columns, Attacks attacks) : AttackTable(rows, columns) {
    for (int a = 0; a < cells(); ++a) {
      for (int b = 0; b < cells(); ++b) {
        if (a != b && attacks(a, b)) {
          set(a, b);
        }
      }
    }
  }

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cells() const { return rows_ * columns_; }

  // The cells that a piece on `cell` attacks, its own cell left out.
  const Mask& from(int cell) const { return from_[static_cast<std::size_t>(cell)]; }

  bool attacks(int from, int to) const {
    return ((this->from(from)[static_cast<std::size_t>(to / 64)] >> (to % 64)) & 1U) != 0;
  }

  void set(int from, int to) {
    from_[static_cast<std::size_t>(from)][static_cast<std::size_t>(to / 64)] |= std::uint64_t{1}
                                                                                << (to % 64);
  }

 private:
  int rows_;
  int columns_;
  std::vector<Mask> from_;
};
