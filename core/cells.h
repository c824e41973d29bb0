#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

#include "chess_desk.h"

inline namespace NONATTACK_CORE {

// A set of cells of the board, numbered row by row from 0, one bit a cell:
// what the search and its bound ask of many cells at once takes a few word
// operations.
class Cells {
 public:
  static constexpr int kWords = (CELLS + 63) / 64;

  void add(int cell) { words_[cell / 64] |= bit(cell); }
  void remove(int cell) { words_[cell / 64] &= ~bit(cell); }
  bool has(int cell) const { return (words_[cell / 64] & bit(cell)) != 0; }

  bool empty() const {
    return std::all_of(words_.begin(), words_.end(), [](std::uint64_t word) { return word == 0; });
  }

  // The cells of this set that are in `other` too.
  Cells within(const Cells& other) const {
    Cells kept = *this;
    for (int k = 0; k < kWords; ++k) {
      kept.words_[k] &= other.words_[k];
    }
    return kept;
  }

  // The cells of this set that are not in `other`.
  Cells without(const Cells& other) const {
    Cells kept = *this;
    for (int k = 0; k < kWords; ++k) {
      kept.words_[k] &= ~other.words_[k];
    }
    return kept;
  }

  // Every cell from `cell` on.
  static Cells from(int cell) {
    Cells all;
    for (int at = cell; at < CELLS; ++at) {
      all.add(at);
    }
    return all;
  }

  int size() const {
    return std::accumulate(words_.begin(), words_.end(), 0,
                           [](int count, std::uint64_t word) { return count + bitsIn(word); });
  }

  // The bits set in a word, counted in the word itself: a processor may lack
  // the instruction that counts them, and the library's fallback is slower.
  static int bitsIn(std::uint64_t word) {
    word -= (word >> 1) & 0x5555555555555555U;
    word = (word & 0x3333333333333333U) + ((word >> 2) & 0x3333333333333333U);
    word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0fU;
    return static_cast<int>((word * 0x0101010101010101U) >> 56);
  }

  // The first cell of this set from `cell` on, or CELLS if there is none.
  int next(int cell) const {
    for (int k = cell / 64; k < kWords; ++k) {
      const std::uint64_t word =
          words_[k] & (k == cell / 64 ? ~std::uint64_t{0} << (cell % 64) : ~std::uint64_t{0});
      if (word != 0) {
        return k * 64 + __builtin_ctzll(word);
      }
    }
    return CELLS;
  }

  // Calls visit(cell) for every cell of the set, in row-major order.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (int k = 0; k < kWords; ++k) {
      for (std::uint64_t word = words_[k]; word != 0; word &= word - 1) {
        visit(k * 64 + __builtin_ctzll(word));
      }
    }
  }

 private:
  static std::uint64_t bit(int cell) { return std::uint64_t{1} << (cell % 64); }

  std::array<std::uint64_t, kWords> words_{};
};

}  // namespace NONATTACK_CORE
