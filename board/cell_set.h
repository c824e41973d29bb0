#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <type_traits>

#include "bits.h"

// A set of cells of a board of at most 64 * kWords cells, numbered row by
// row from 0, one bit a cell: what the search, its bound and the counts ask
// of many cells at once takes a few word operations.
template <int kWords>
class CellSet {
 public:
  static constexpr int kCapacity = 64 * kWords;

  void add(int cell) { words_[cell / 64] |= bit(cell); }
  void remove(int cell) { words_[cell / 64] &= ~bit(cell); }
  bool has(int cell) const { return (words_[cell / 64] & bit(cell)) != 0; }

  // Or-ed rather than searched: the search asks this of every board it
  // builds, and a loop of a word or four folds into a few instructions.
  bool empty() const {
    std::uint64_t any = 0;
    for (const std::uint64_t word : words_) {
      any |= word;  // cppcheck-suppress useStlAlgorithm ; see above
    }
    return any == 0;
  }

  // The cells of this set that are in `other` too.
  CellSet within(const CellSet& other) const {
    CellSet kept = *this;
    for (int k = 0; k < kWords; ++k) {
      kept.words_[k] &= other.words_[k];
    }
    return kept;
  }

  // The cells of this set that are not in `other`.
  CellSet without(const CellSet& other) const {
    CellSet kept = *this;
    for (int k = 0; k < kWords; ++k) {
      kept.words_[k] &= ~other.words_[k];
    }
    return kept;
  }

  // Every cell from `first` to before `end`.
  static CellSet range(int first, int end) {
    CellSet all;
    for (int at = first; at < end; ++at) {
      all.add(at);
    }
    return all;
  }

  // The cells of a set held in other words, as many of them as this set
  // takes: the first kWords words of a longer one, the rest empty after a
  // shorter one.
  template <typename Words>
  static CellSet of(const Words& words) {
    CellSet set;
    std::copy_n(words.begin(), std::min<std::size_t>(kWords, words.size()), set.words_.begin());
    return set;
  }

  int size() const {
    return std::accumulate(words_.begin(), words_.end(), 0,
                           [](int count, std::uint64_t word) { return count + bitsIn(word); });
  }

  // The first cell of this set from `cell` on, or kCapacity if there is none.
  int next(int cell) const {
    for (int k = cell / 64; k < kWords; ++k) {
      const std::uint64_t word =
          words_[k] & (k == cell / 64 ? ~std::uint64_t{0} << (cell % 64) : ~std::uint64_t{0});
      if (word != 0) {
        return k * 64 + __builtin_ctzll(word);
      }
    }
    return kCapacity;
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

  bool operator==(const CellSet& other) const { return words_ == other.words_; }

 private:
  static std::uint64_t bit(int cell) { return std::uint64_t{1} << (cell % 64); }

  std::array<std::uint64_t, kWords> words_{};
};

// The numbers of words that the engines' sets are built for: each of one to
// four, where the cores' boards are, and eight and sixteen past them, so
// that a small board's sets stay a word or two.
template <typename Work>
auto onWordsFor(int cells, Work&& work) {
  switch ((cells + 63) / 64) {
    case 1: return work(std::integral_constant<int, 1>{});
    case 2: return work(std::integral_constant<int, 2>{});
    case 3: return work(std::integral_constant<int, 3>{});
    case 4: return work(std::integral_constant<int, 4>{});
    case 5:
    case 6:
    case 7:
    case 8: return work(std::integral_constant<int, 8>{});
    default: return work(std::integral_constant<int, 16>{});
  }
}
