#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board_range.h"

// Which cells a piece attacks from each cell of a board of `rows` by
// `columns` cells, numbered row by row from 0. The programs read it off the
// marking operations of the board's own core, so that an engine that counts
// arrangements in another form never states the rules a second time.
class AttackTable {
 public:
  static constexpr int kMostCells = kLargestSide * kLargestSide;

  // The cells that a piece attacks from one cell, a bit a cell, in as many
  // 64-bit words as the board's cells take (words()).
  class Set {
   public:
    Set(const std::uint64_t* words, int size) : words_(words), size_(size) {}
    std::uint64_t operator[](std::size_t word) const {
      return words_[word];  // NOLINT(*-pointer-arithmetic): a view of words
    }
    std::size_t size() const { return static_cast<std::size_t>(size_); }
    const std::uint64_t* begin() const { return words_; }
    const std::uint64_t* end() const {
      return words_ + size_;  // NOLINT(*-pointer-arithmetic): a view of words
    }

   private:
    const std::uint64_t* words_;
    int size_;
  };

  // A board on which nothing attacks anything yet.
  AttackTable(int rows, int columns)
      : rows_(rows),
        columns_(columns),
        words_((rows * columns + 63) / 64),
        bits_(static_cast<std::size_t>(rows * columns * words_)) {}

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
  // The 64-bit words of a set of the board's cells.
  int words() const { return words_; }

  // The cells that a piece on `cell` attacks, its own cell left out.
  Set from(int cell) const { return {&bits_[at(cell, 0)], words_}; }

  bool attacks(int from, int to) const {
    return ((bits_[at(from, to / 64)] >> (to % 64)) & 1U) != 0;
  }

  void set(int from, int to) { bits_[at(from, to / 64)] |= std::uint64_t{1} << (to % 64); }

 private:
  std::size_t at(int cell, int word) const {
    return static_cast<std::size_t>(cell) * static_cast<std::size_t>(words_) +
           static_cast<std::size_t>(word);
  }

  int rows_;
  int columns_;
  int words_;
  std::vector<std::uint64_t> bits_;  // each cell's set, one after another
};
